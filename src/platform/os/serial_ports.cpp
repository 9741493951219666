#include "platform/os/serial_ports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qs::os {

namespace {

std::string device_folder = "/dev";

}  // namespace

SerialPortState probe_serial_port(int number) {
    if (number < first_serial_port || number > last_serial_port) return SerialPortState::absent;
    const std::string path = device_folder + "/ttyS" + std::to_string(number - first_serial_port);
    // Non-blocking, so that a port without carrier does not hold the open; a device without its hardware fails it.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return errno == EBUSY ? SerialPortState::in_use : SerialPortState::absent;
    // Programs that share the host's serial ports hold them with an exclusive lock.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held ? SerialPortState::in_use : SerialPortState::free;
}

void set_serial_device_folder(std::string host_folder) {
    device_folder = host_folder.empty() ? std::string("/dev") : std::move(host_folder);
}

}  // namespace qs::os
