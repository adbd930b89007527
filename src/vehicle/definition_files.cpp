#include "vehicle/definition_files.h"

namespace korvex {

u8 lookup_vin_reference(Context& cx) { return cx.st.status; }
u8 load_system_definition(Context& cx) { return cx.st.status; }
std::optional<u32> find_definition_record(Context&, std::string_view) { return std::nullopt; }
void copy_definition_record(Context&, u32) {}
void store_definition_record(Context&) {}
u8 show_information_record(Context& cx, u8) { return cx.st.status; }
void select_code_texts(Context&, u8) {}

}  // namespace korvex
