// The editor as an LV2 X11 UI, embedded in the host's window.
//
// It is the instance's own editor, reached through instance-access: the
// panels interpolate the engines' readouts between audio blocks on the
// block clock, and the back panels, the calibration lamps and the tape label
// write into the engines and the shared meter settings, none of which a
// port or a message could carry without a second copy of every engine in the
// UI. The effect stays the editor's model, so the editor also follows every
// value the instance takes (its ports at each block, a restored state) as
// the VST2 build's does. The host-visible parameters the editor changes go
// out through the ports, so that the host records them and its automation
// follows.
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "base/ParameterIndex.h"
#include "core/Templete.h"
#include "gui/editor/TemepleteEditor.h"
#include "lv2/Lv2Instance.h"
#include "lv2/Lv2Ports.h"

namespace {

const LV2_Feature* findFeature(const LV2_Feature* const* features, const char* uri) {
  if (features == nullptr) return nullptr;
  for (const LV2_Feature* const* f = features; *f != nullptr; ++f)
    if ((*f)->URI != nullptr && std::strcmp((*f)->URI, uri) == 0) return *f;
  return nullptr;
}

const void* featureData(const LV2_Feature* const* features, const char* uri) {
  const LV2_Feature* f = findFeature(features, uri);
  return f != nullptr ? f->data : nullptr;
}

// ui:scaleFactor from the host's options; 0 when it gives none.
float hostScale(const LV2_Feature* const* features) {
  const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
  const auto* options =
      static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
  if (map == nullptr || map->map == nullptr || options == nullptr) return 0.0f;
  const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID floatType = map->map(map->handle, LV2_ATOM__Float);
  for (const LV2_Options_Option* o = options; o->key != 0; ++o) {
    if (o->key != key || o->type != floatType || o->size != sizeof(float) || o->value == nullptr)
      continue;
    float scale = 0.0f;
    std::memcpy(&scale, o->value, sizeof scale);
    if (scale > 0.0f && scale <= 16.0f) return scale;
  }
  return 0.0f;
}

struct Lv2Ui {
  Lv2Instance* instance = nullptr;
  TemepleteEditor* editor = nullptr;
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  LV2UI_Resize resize{};
  LV2UI_Touch touch{};
};

// The editor automates a host-visible parameter: the host hears it as the
// port's new value.
void automate(void* context, int32_t index, float value) {
  auto* ui = static_cast<Lv2Ui*>(context);
  if (ui->write == nullptr || index < 0 || index >= params::kNamedCount) return;
  const auto port = static_cast<uint32_t>(index);
  const float portValue = lv2port::toPort(port, value);
  ui->write(ui->controller, port, sizeof portValue, 0, &portValue);
}

void cleanup(LV2UI_Handle handle) {
  auto* ui = static_cast<Lv2Ui*>(handle);
  if (ui == nullptr) return;
  if (ui->editor != nullptr) {
    ui->editor->close();
    ui->editor->setResizeRequest(nullptr);
    ui->editor->setGestureReport(nullptr);
  }
  if (ui->instance != nullptr && ui->instance->automateContext == ui) {
    ui->instance->automate = nullptr;
    ui->instance->automateContext = nullptr;
  }
  delete ui;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  if (widget == nullptr || pluginUri == nullptr || std::strcmp(pluginUri, lv2port::kPluginUri) != 0)
    return nullptr;
  auto* instance =
      static_cast<Lv2Instance*>(const_cast<void*>(featureData(features, LV2_INSTANCE_ACCESS_URI)));
  const LV2_Feature* parent = findFeature(features, LV2_UI__parent);
  // The editor lives in the host's window: without one there is nothing to show.
  if (instance == nullptr || instance->effect == nullptr || parent == nullptr ||
      parent->data == nullptr)
    return nullptr;
  auto* editor = dynamic_cast<TemepleteEditor*>(instance->effect->getEditor());
  // One window per instance: a second UI would take the first one's editor.
  if (editor == nullptr || editor->isOpen() || instance->automate != nullptr) return nullptr;

  auto* ui = new (std::nothrow) Lv2Ui;
  if (ui == nullptr) return nullptr;
  ui->instance = instance;
  ui->editor = editor;
  ui->write = write;
  ui->controller = controller;
  if (const auto* r = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
      r != nullptr && r->ui_resize != nullptr) {
    ui->resize = *r;
    editor->setResizeRequest([ui](int width, int height) {
      return ui->resize.ui_resize(ui->resize.handle, width, height) == 0;
    });
  }
  if (const auto* t = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
      t != nullptr && t->touch != nullptr) {
    ui->touch = *t;
    editor->setGestureReport([ui](int32_t index, bool begins) {
      if (index >= 0 && index < params::kNamedCount)
        ui->touch.touch(ui->touch.handle, static_cast<uint32_t>(index), begins);
    });
  }
  // Without a hint the desktop's scale or the user's choice applies.
  editor->setHostScale(hostScale(features));

  if (!editor->open(parent->data)) {
    cleanup(ui);
    return nullptr;
  }
  instance->automateContext = ui;
  instance->automate = automate;
  *widget = editor->nativeWindow();
  return ui;
}

// The editor hears of every value the instance takes from its ports, in the
// order the instance takes them, as the VST2 build's editor does. Following
// these events as well would let a late one (hosts queue them to the UI
// thread) show a value the automation has already left.
void portEvent(LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {}

int idle(LV2UI_Handle handle) {
  auto* ui = static_cast<Lv2Ui*>(handle);
  if (ui == nullptr || ui->editor == nullptr || !ui->editor->isOpen()) return 1;
  ui->editor->idle();
  return 0;
}

const void* extensionData(const char* uri) {
  static const LV2UI_Idle_Interface kIdle = {idle};
  if (uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdle;
  return nullptr;
}

const LV2UI_Descriptor kDescriptor = {lv2port::kUiUri, instantiate, cleanup, portEvent,
                                      extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
