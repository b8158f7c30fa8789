#pragma once

struct ID2D1Factory;
struct IDWriteFactory;
struct IWICImagingFactory;

// The process's Direct2D, DirectWrite and WIC factories, made on first use
// and kept for the life of the process. Null when unavailable.
class D2DFactories {
 public:
  static ID2D1Factory* d2d();
  static IDWriteFactory* dwrite();
  static IWICImagingFactory* wic();
};
