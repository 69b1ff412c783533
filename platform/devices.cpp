// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/devices.h"

device_set devices;
