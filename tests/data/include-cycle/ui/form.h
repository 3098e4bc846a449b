#pragma once
#include "scoring/contest.h"
