/*
 * Counts the message boxes open in this process: run raises the count while MessageBoxW blocks,
 * and openCount reads it from any thread.
 */
#include <windows.h>

#include "gui/toolkit/CMessageWindow.h"
#include "gui/toolkit/Utf8Text.h"

namespace {

// Atomic, because openCount can be read on another thread while a box is open.
std::atomic<int> gOpen{0};

std::wstring wide(const std::string& utf8Text) {
  const std::u16string units = utf8::toUtf16(utf8Text);
  return std::wstring(units.begin(), units.end());
}

}  // namespace

void CMessageWindow::run(void* owner, const std::string& text, const std::string& caption,
                         const std::atomic<bool>* cancel) {
  ++gOpen;
  MessageBoxW(static_cast<HWND>(owner), wide(text).c_str(), wide(caption).c_str(), MB_OK);
  --gOpen;
}

int CMessageWindow::openCount() { return gOpen.load(); }
