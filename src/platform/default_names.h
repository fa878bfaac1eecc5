// The files trovex works with when the user names none, written once.
#pragma once

namespace platform {

// A saved design, and the netlist the converters read.
constexpr const char* default_netlist_name = "trovex.ckt";
// The netlist the converters write.
constexpr const char* default_converted_name = "ntrovex.ckt";
// The spool file of the printer channel.
constexpr const char* printer_spool_name = "trovex.prn";

} // namespace platform
