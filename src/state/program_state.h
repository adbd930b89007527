// The one program-wide record. Each base holds the fields of one owner, so the
// owner shows in the code while every field keeps its plain name (st.status,
// st.capture_write_pos). A Context joins it to the platform it runs on.
#pragma once

#include "platform/platform.h"
#include "state/config_state.h"
#include "state/decode_state.h"
#include "state/definition_state.h"
#include "state/files_state.h"
#include "state/graph_state.h"
#include "state/link_state.h"
#include "state/options_state.h"
#include "state/report_state.h"
#include "state/screen_state.h"
#include "state/shell_state.h"
#include "state/vehicle_state.h"

namespace korvex {

struct ProgramState : ShellState,
                      ScreenState,
                      ConfigState,
                      OptionsState,
                      VehicleState,
                      DefinitionState,
                      LinkState,
                      DecodeState,
                      ReportState,
                      FilesState,
                      GraphState {};

struct Context {
    ProgramState& st;
    platform::Platform& pf;
};

}  // namespace korvex
