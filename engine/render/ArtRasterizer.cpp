// SPDX-License-Identifier: MIT
#include "engine/render/ArtRasterizer.h"

#ifndef __EMSCRIPTEN__
#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/platform/NumberText.h"

namespace engine::art {
namespace {

// The value of attribute `name` inside a start tag, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string_view::npos) {
    // Must be a whole attribute name: preceded by whitespace, followed by optional space and '='.
    bool startOk = pos > 0 && std::strchr(" \t\r\n", tag[pos - 1]) != nullptr;
    size_t p = pos + name.size();
    while (p < tag.size() && std::strchr(" \t\r\n", tag[p])) ++p;
    if (!startOk || p >= tag.size() || tag[p] != '=') {
      pos += name.size();
      continue;
    }
    ++p;
    while (p < tag.size() && std::strchr(" \t\r\n", tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
    char quote = tag[p];
    size_t end = tag.find(quote, p + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
  return {};
}

// Parses a leading number ("128", "12.5px", "1e2"); false when there is none.
bool LeadingNumber(std::string_view& text, double& out) {
  size_t i = 0;
  while (i < text.size() && std::strchr(" \t\r\n,", text[i])) ++i;
  text.remove_prefix(i);
  if (text.empty()) return false;
  const size_t used = number::ParsePrefix(text, out);
  if (used == 0) return false;
  text.remove_prefix(used);
  return true;
}

}  // namespace

SvgSize ScanSvgSize(std::string_view text) {
  SvgSize size;
  // Find the root element's start tag, skipping the prolog, comments and doctype.
  size_t pos = 0;
  for (;;) {
    pos = text.find('<', pos);
    if (pos == std::string_view::npos) return size;
    if (text.compare(pos, 4, "<!--") == 0) {
      pos = text.find("-->", pos);
      if (pos == std::string_view::npos) return size;
      continue;
    }
    if (text.compare(pos, 2, "<?") == 0 || text.compare(pos, 2, "<!") == 0) {
      ++pos;
      continue;
    }
    break;
  }
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return size;
  std::string_view tag = text.substr(pos, end - pos);
  if (tag.substr(0, 4) != "<svg" && tag.find(":svg") == std::string_view::npos) return size;

  std::string_view vb = Attribute(tag, "viewBox");
  double x, y, w, h;
  if (LeadingNumber(vb, x) && LeadingNumber(vb, y) && LeadingNumber(vb, w) && LeadingNumber(vb, h) && w > 0 && h > 0) {
    size.found = true;
    size.fromViewBox = true;
    size.width = w;
    size.height = h;
    return size;
  }
  std::string_view ws = Attribute(tag, "width"), hs = Attribute(tag, "height");
  // Percentages say nothing about the drawing's shape.
  if (ws.find('%') == std::string_view::npos && hs.find('%') == std::string_view::npos && LeadingNumber(ws, w) &&
      LeadingNumber(hs, h) && w > 0 && h > 0) {
    size.found = true;
    size.width = w;
    size.height = h;
  }
  return size;
}

#ifndef __EMSCRIPTEN__
namespace {

// librsvg and what it brings (an XML parser, GIO, Pango, ICU) take ten megabytes of memory
// once loaded, and most starts never rasterise (the disk cache has the pictures): the library
// is opened when the first picture is made, and stays open.
struct SvgLibrary {
  decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
  decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
  decltype(&rsvg_handle_render_document) renderDocument = nullptr;
  decltype(&g_error_free) errorFree = nullptr;
  decltype(&g_object_unref) objectUnref = nullptr;
  std::string error;  // why it is missing
};

template <typename Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  if (!fn && error.empty()) error = std::string("librsvg has no ") + name;
  return fn != nullptr;
}

const SvgLibrary& Svg() {
  static const SvgLibrary library = [] {
    SvgLibrary lib;
    void* handle = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      lib.error = std::string("librsvg could not be loaded: ") + (why ? why : "unknown reason");
      return lib;
    }
    // GLib's functions are looked up through librsvg, which links them.
    if (!(Bind(handle, "rsvg_handle_new_from_data", lib.newFromData, lib.error) &&
          Bind(handle, "rsvg_handle_get_intrinsic_dimensions", lib.intrinsicDimensions, lib.error) &&
          Bind(handle, "rsvg_handle_get_intrinsic_size_in_pixels", lib.intrinsicSizeInPixels, lib.error) &&
          Bind(handle, "rsvg_handle_render_document", lib.renderDocument, lib.error) &&
          Bind(handle, "g_error_free", lib.errorFree, lib.error) &&
          Bind(handle, "g_object_unref", lib.objectUnref, lib.error)))
      lib.newFromData = nullptr;
    return lib;
  }();
  return library;
}

}  // namespace

bool RasterizeSvg(std::string_view svgText, int width, int height, std::vector<uint32_t>& out, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "empty size";
    return false;
  }
  const SvgLibrary& svg = Svg();
  if (!svg.newFromData) {
    error = svg.error;
    return false;
  }
  GError* gerr = nullptr;
  // From memory and without a base file: the art may not pull in other files.
  RsvgHandle* handle = svg.newFromData(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &gerr);
  if (!handle) {
    error = gerr ? gerr->message : "librsvg could not read it";
    if (gerr) svg.errorFree(gerr);
    return false;
  }

  gboolean hasW = FALSE, hasH = FALSE, hasViewBox = FALSE;
  RsvgLength lw{}, lh{};
  RsvgRectangle viewBox{};
  svg.intrinsicDimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
  double docW = 0, docH = 0;
  if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
    docW = viewBox.width;
    docH = viewBox.height;
  } else if (!svg.intrinsicSizeInPixels(handle, &docW, &docH) || docW <= 0 || docH <= 0) {
    docW = width;  // no size of its own: fit it to the target as it is
    docH = height;
  }

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  // Stretch the document's own box onto the target; the viewport then has the viewBox's shape,
  // so preserveAspectRatio has nothing to letterbox.
  cairo_scale(cr, width / docW, height / docH);
  RsvgRectangle viewport{0, 0, docW, docH};
  gboolean ok = svg.renderDocument(handle, cr, &viewport, &gerr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (!ok) {
    error = gerr ? gerr->message : "librsvg could not draw it";
    if (gerr) svg.errorFree(gerr);
  } else if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(cairo_surface_status(surface));
    ok = FALSE;
  } else {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
      std::memcpy(&out[static_cast<size_t>(y) * static_cast<size_t>(width)], data + static_cast<ptrdiff_t>(y) * stride,
                  static_cast<size_t>(width) * 4);
    Unpremultiply(out.data(), out.size());
    BleedEdges(out.data(), width, height);
  }
  cairo_surface_destroy(surface);
  svg.objectUnref(handle);
  return ok;
}
#else
// A page has no librsvg: its art is drawn by the browser (BrowserRasterizer.h), asynchronously,
// and nothing in the page asks for pixels at once.
bool RasterizeSvg(std::string_view, int, int, std::vector<uint32_t>&, std::string& error) {
  error = "a web page draws its art through the browser";
  return false;
}
#endif

void Unpremultiply(uint32_t* px, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = px[i];
    uint32_t a = p >> 24;
    if (a == 255 || a == 0) {
      if (a == 0) px[i] = 0;
      continue;
    }
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    px[i] = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
  }
}

void BleedEdges(uint32_t* px, int w, int h) {
  // One pass is enough: bilinear filtering reaches a single texel beyond the visible edge.
  std::vector<uint32_t> src(px, px + static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (src[i] >> 24) continue;
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          uint32_t q = src[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)];
          if (!(q >> 24)) continue;
          r += (q >> 16) & 0xff;
          g += (q >> 8) & 0xff;
          b += q & 0xff;
          ++n;
        }
      }
      if (n) px[i] = ((r / n) << 16) | ((g / n) << 8) | (b / n);  // alpha stays 0
    }
  }
}

}  // namespace engine::art
