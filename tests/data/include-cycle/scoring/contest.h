#pragma once
#include "plugin/exports.h"
