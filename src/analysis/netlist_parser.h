// Reads the netlists trovex and its converters write: Touchstone .CKT files
// (CAP, IND, SLC, PLC, PLCQ, DEF2P, DIM units, comments) and ARRL Radio
// Designer files (BLK, Fil:2POR, values with their units), with CR LF, LF or
// CR line ends.  Any bytes give either a network or one message with the
// line it is about.
#pragma once

#include <string>
#include <string_view>

#include "analysis/network.h"

namespace tvx {

struct NetlistRead {
    bool ok = false;
    Network net;
    int line = 0;        // the line the message is about (1-based); 0 for the whole file
    std::string message; // empty when ok
};

NetlistRead read_netlist(std::string_view bytes);

} // namespace tvx
