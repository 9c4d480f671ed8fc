/*
 * Converts text between UTF-8 and the UTF-16 that Windows calls take. Both directions call the
 * system twice, first for the length and then to fill a string of that size.
 */
#pragma once
// Windows speaks UTF-16 at its edges; the game keeps UTF-8 inside.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace platform {

inline std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  // The size is passed explicitly, so no terminator is counted: the two bytes of "é" give a length
  // of 1. Empty text returns earlier because the call rejects a size of zero.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

inline std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}

}  // namespace platform
