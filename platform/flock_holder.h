#pragma once

#include <sys/types.h>

// The process that holds an exclusive flock(2) lock on the file open as
// `fd`, through a descriptor of its own; 0 when none is found (no such lock,
// or no /proc to read it from).
pid_t FlockHolder(int fd);
