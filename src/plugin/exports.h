#pragma once
// The six entry points the host calls, with the register convention of Pascal hosts.
#include <cstdint>

#include "host/records.h"
#include "plugin/export_macros.h"

extern "C" {
VDX_VISIBLE VDX_ENTRY void GrabNumber(const vdx::TContestData* data, vdx::ShortString* answer)
    VDX_EXPORT_AS("_GrabNumber");
VDX_VISIBLE VDX_ENTRY void Release(void) VDX_EXPORT_AS("_Release");
VDX_VISIBLE VDX_ENTRY std::int32_t GetScore(const vdx::TContestData* data) VDX_EXPORT_AS("_GetScore");
VDX_VISIBLE VDX_ENTRY std::int32_t AddQSO(const vdx::TContestData* data) VDX_EXPORT_AS("_AddQSO");
VDX_VISIBLE VDX_ENTRY std::uintptr_t Run(std::int32_t first, const vdx::TContestData* data) VDX_EXPORT_AS("_Run");
VDX_VISIBLE VDX_ENTRY void GetInfo(vdx::TPluginInfo* info) VDX_EXPORT_AS("_GetInfo");
}
