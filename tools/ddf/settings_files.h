// GMDFLT.DAT (configuration, 143 bytes) and GMOPTN.DAT (options, 22 bytes).
#pragma once

#include "source_text.h"

namespace ddf {

inline constexpr std::size_t kConfigurationSize = 143;
inline constexpr std::size_t kOptionsSize = 22;

// Source text -> file bytes; which is "GMDFLT.DAT" or "GMOPTN.DAT".
Outcome<Bytes> compile_settings(std::string_view text, std::string_view file,
                                std::string_view which);
Outcome<std::string> dump_settings(const Bytes& b, std::string_view file);

}  // namespace ddf
