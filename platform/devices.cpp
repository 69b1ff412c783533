/*
 * Holds the one shared device table, its pointers null until installed.
 */
#include "platform/devices.h"

device_set devices;
