// The host's serial ports, numbered as the player names them: port n (COM1 to COM4) is the host's /dev/ttyS(n-1).
// A machine without serial devices has no ports.
#pragma once

#include <string>

namespace qs::os {

inline constexpr int first_serial_port = 1;
inline constexpr int last_serial_port = 4;

enum class SerialPortState {
    free,    // it opened, for this program alone
    in_use,  // it exists, and another program (or this one) holds it
    absent,
};

// Opens the port for reading and writing, alone, and closes it again.
SerialPortState probe_serial_port(int number);

// Where the ports' devices are looked for, a host folder; empty: /dev. For tests.
void set_serial_device_folder(std::string host_folder);

}  // namespace qs::os
