// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Printer status, the texts of DOS and critical errors, and the critical-error handler.

inline constexpr int CRITICAL_ERROR_TEXTS = 13;            // critical-error codes 0 to 12
inline constexpr int DOS_ERROR_TEXTS = 89;                 // DOS error codes 0 to 88
inline constexpr uint16_t DEVICE_ERROR_NOT_DISK = 0x8000;  // bit 15 of the device-error word

struct device_error_data {
    uint16_t device_error_word = 0;   // as the handler got it: bit 15 set a device, else drive in bits 0-3
    uint8_t critical_error_code = 0;  // 0 to 12
    uint8_t critical_error_flag = 0;  // 1 once the handler ran; cleared by system_error_text
};
extern device_error_data device_error;

// The critical-error texts by code, and the DOS error texts by code; nullptr for a reserved code.
extern const char* const CRITICAL_ERROR_TEXT[CRITICAL_ERROR_TEXTS];
extern const char* const DOS_ERROR_TEXT[DOS_ERROR_TEXTS];

// Records a disk or device failure and makes the failing call return DOS_DEVICE_ERROR (83) to the
// program, with no prompt. device_header is unused here.
void critical_error_handler(uint16_t device_error_word, int critical_error_code, const void* device_header);

// Installs critical_error_handler as the files' hook (devices.critical_error); once, at start-up.
void install_critical_error_handler();

// The message for the error recorded since the last call, or nullptr when there is none; clears the
// record either way. The text lives in one buffer, overwritten by the next call.
const char* system_error_text();

// 1 when output to device ("NUL", "LPT1" or "LPT2") can go ahead, else 0.
int printer_ready(const char* device);
