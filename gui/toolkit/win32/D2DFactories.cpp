/*
 * Each accessor makes its factory once, in a function-local static initialiser that C++ runs only
 * once even across threads, and then returns the same pointer. The pointer is null if creation
 * failed, and a failure is not retried. The factories are never released.
 */
#include "gui/toolkit/win32/D2DFactories.h"

#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

ID2D1Factory* D2DFactories::d2d() {
  static ID2D1Factory* factory = [] {
    ID2D1Factory* f = nullptr;
    if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                 reinterpret_cast<void**>(&f))))
      f = nullptr;
    return f;
  }();
  return factory;
}

IDWriteFactory* D2DFactories::dwrite() {
  static IDWriteFactory* factory = [] {
    IDWriteFactory* f = nullptr;
    if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                   reinterpret_cast<IUnknown**>(&f))))
      f = nullptr;
    return f;
  }();
  return factory;
}

IWICImagingFactory* D2DFactories::wic() {
  static IWICImagingFactory* factory = [] {
    // Hosts initialise COM on their UI thread; tests and tools may not have.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* f = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, reinterpret_cast<void**>(&f))))
      f = nullptr;
    return f;
  }();
  return factory;
}
