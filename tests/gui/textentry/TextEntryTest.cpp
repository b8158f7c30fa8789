// Text entry without a window system: the UTF-8 rules, the X11 field's text
// model, and the text edit controls on a frame whose platform window is a
// fake that records the field it was asked for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/controls/CHelpHintLabel.h"
#include "gui/controls/CMyTextEdit.h"
#include "gui/controls/CMyTextEditAH.h"
#include "gui/toolkit/CControlListener.h"
#include "gui/toolkit/CFontDesc.h"
#include "gui/toolkit/CFrame.h"
#include "gui/toolkit/CViewContainer.h"
#include "gui/toolkit/IPlatformFrame.h"
#include "gui/toolkit/IPlatformTextEdit.h"
#include "gui/toolkit/IPlatformTextEditCallback.h"
#include "gui/toolkit/TextEditBuffer.h"
#include "gui/toolkit/Utf8Text.h"

namespace {

const std::string kE = "\xC3\xA9";             // é, 2 bytes
const std::string kEuro = "\xE2\x82\xAC";      // €, 3 bytes
const std::string kClef = "\xF0\x9D\x84\x9E";  // U+1D11E, 4 bytes

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Utf8Text, CutsAndCountsByCharacters) {
  struct Case {
    std::string text;
    size_t maxChars;
    std::string prefix;
    size_t length;
  };
  const Case cases[] = {
      {"", 29, "", 0},
      {"abc", 2, "ab", 3},
      // A byte cut at 29 would end inside the 29th character.
      {repeat("x", 28) + repeat(kE, 12), 29, repeat("x", 28) + kE, 40},
      {repeat(kEuro, 30), 29, repeat(kEuro, 29), 30},
      {"a" + kClef + "b", 2, "a" + kClef, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::prefix(c.text, c.maxChars), c.prefix) << c.text;
    EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
  }
}

TEST(Utf8Text, CleansAndConverts) {
  // Malformed bytes, a lone continuation, an encoded surrogate, an overlong
  // form and control characters go; real characters stay.
  EXPECT_EQ(utf8::clean("a\xC3"
                        "b\x80"
                        "c\xED\xA0\x80"
                        "d\xC0\xAF"
                        "e\t\x7F" +
                        kE),
            "abcde" + kE);
  EXPECT_EQ(utf8::fromLatin1("caf\xE9"), "caf" + kE);
  const std::string mixed = "A" + kE + kEuro + kClef;
  const std::u16string units = utf8::toUtf16(mixed);
  EXPECT_EQ(units, (std::u16string{u'A', 0xE9, 0x20AC, 0xD834, 0xDD1E}));
  EXPECT_EQ(utf8::fromUtf16(units), mixed);
  const char16_t unpaired[] = {u'a', 0xD834, u'b', 0xDD1E, 0};
  EXPECT_EQ(utf8::fromUtf16(unpaired), "ab");
  EXPECT_EQ(utf8::fromUtf16(u"abc", 2), "ab");
}

// Edit sequences on the field's model: t<text> types, B backspace, D delete,
// L/R/H/E caret keys, with S before them holding Shift, A selects all.
TEST(TextEditBuffer, EditingKeys) {
  struct Case {
    const char* name;
    std::string initial;
    size_t limit;
    std::vector<std::string> keys;
    std::string text;
    size_t caret;
    size_t selectionStart;  // == caret when nothing is selected
  };
  const Case cases[] = {
      {"typing replaces the selected whole", "old", 255, {"tnew"}, "new", 3, 3},
      {"editing in the middle",
       "",
       255,
       {"tabcd", "L", "L", "B", "D", "H", "tX", "E", "tY"},
       "XadY",
       4,
       4},
      {"left and right collapse a selection", "abc", 255, {"L", "tX"}, "Xabc", 1, 1},
      {"shift extends from the caret", "abcd", 255, {"E", "SL", "SL", "B"}, "ab", 2, 2},
      {"multi-byte characters move and erase whole",
       "",
       255,
       {"t" + kE + kEuro + kClef, "L", "B", "H", "D"},
       kClef,
       0,
       0},
      {"the limit counts characters", "", 5, {"t" + repeat(kE, 7)}, repeat(kE, 5), 10, 10},
      {"full: typing changes nothing", "12345", 5, {"E", "t6"}, "12345", 5, 5},
      {"full: a selection makes room", "12345", 5, {"E", "SL", "t67"}, "12346", 5, 5},
      {"control characters are not typed", "", 255, {"ta\tb\r"}, "ab", 2, 2},
      {"select all again", "abc", 255, {"E", "A"}, "abc", 3, 0},
      {"delete at the end, backspace at the start", "ab", 255, {"E", "D", "H", "B"}, "ab", 0, 0},
  };
  for (const Case& c : cases) {
    TextEditBuffer buffer(c.limit);
    buffer.setText(c.initial);
    for (const std::string& k : c.keys) {
      const bool shift = k[0] == 'S';
      const char key = shift ? k[1] : k[0];
      switch (key) {
        case 't': buffer.insert(k.substr(1)); break;
        case 'B': buffer.backspace(); break;
        case 'D': buffer.deleteForward(); break;
        case 'L': buffer.left(shift); break;
        case 'R': buffer.right(shift); break;
        case 'H': buffer.home(shift); break;
        case 'E': buffer.end(shift); break;
        case 'A': buffer.selectAll(); break;
        default: FAIL() << k;
      }
    }
    EXPECT_EQ(buffer.text(), c.text) << c.name;
    EXPECT_EQ(buffer.caret(), c.caret) << c.name;
    EXPECT_EQ(buffer.selectionStart(), c.selectionStart) << c.name;
  }
}

// ---- the controls, on a fake platform window ----

class FakePlatformFrame;

class FakeField : public IPlatformTextEdit {
 public:
  FakeField(FakePlatformFrame* owner, IPlatformTextEditCallback* callback,
            const PlatformTextEditDesc& asked)
      : owner_(owner), callback_(callback), desc(asked), text(asked.text) {}
  ~FakeField() override;
  std::string getText() const override { return text; }
  void type(const std::string& t) {
    text = t;
    callback_->platformTextEditChanged(text);
  }
  // As Enter (true) or Escape (false): the receiver deletes this field.
  void end(bool commit) { callback_->platformTextEditEnded(commit); }

 private:
  FakePlatformFrame* owner_;
  IPlatformTextEditCallback* callback_;

 public:
  PlatformTextEditDesc desc;
  std::string text;
};

class FakePlatformFrame : public IPlatformFrame {
 public:
  void invalidRect(const CRect&) override {}
  void setSize(const CRect&) override {}
  void* getNativeHandle() const override { return nullptr; }
  void takeFocus() override {}
  void processEvents() override {}
  void paintInvalid() override {}
  IPlatformTextEdit* createTextEdit(IPlatformTextEditCallback* callback,
                                    const PlatformTextEditDesc& desc) override {
    if (field != nullptr) return nullptr;
    field = new FakeField(this, callback, desc);
    ++opened;
    return field;
  }
  FakeField* field = nullptr;
  int opened = 0;
  int closed = 0;
};

FakeField::~FakeField() {
  owner_->field = nullptr;
  ++owner_->closed;
}

struct Report {
  int32_t tag;
  std::string text;
  bool fieldOpen;  // the field was still open when the listener heard
};

class Listener : public CControlListener {
 public:
  void valueChanged(CControl* control) override {
    auto* label = static_cast<CZTKTextEditTM*>(control);
    reports.push_back({control->getTag(), label->getText(), label->isFieldOpen()});
  }
  std::vector<Report> reports;
};

class TextEditControls : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new CFrame(CRect(0, 0, 400, 200), nullptr);
    platform_ = new FakePlatformFrame;
    ASSERT_TRUE(frame_->openOn(platform_));
    // A strip-like container away from the frame's origin.
    auto* strip = new CViewContainer(CRect(10, 100, 400, 153));
    frame_->addView(strip);
    trim_ = new CMyTextEdit(CRect(30, 5, 78, 20), &listener_, 68, "0.0 dB", nullptr);
    trim_->setFont(kNormalFontVerySmall);
    trim_->setHoriAlign(kRightText);
    trim_->setFontColor(CColor(170, 170, 170, 255));
    strip->addView(trim_);
    gated_ = new CMyTextEditAH(CRect(100, 5, 142, 20), &listener_, 70, "1k5", nullptr);
    strip->addView(gated_);
    hint_ = new CHelpHintLabel(CRect(0, 0, 200, 14));
    frame_->addView(hint_);
    gated_->setHintLabel(hint_);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->close();  // forgets the frame; the fake window goes with it
    EXPECT_EQ(CZTKTextEditTM::openLabel(), nullptr);
  }
  void click(CZTKTextEditTM* label) {
    CPoint p(label->getViewSize().getCenter());
    label->onMouseDown(p, CButtonState(kLButton));
  }

  CFrame* frame_ = nullptr;
  FakePlatformFrame* platform_ = nullptr;
  Listener listener_;
  CMyTextEdit* trim_ = nullptr;
  CMyTextEditAH* gated_ = nullptr;
  CHelpHintLabel* hint_ = nullptr;
};

TEST_F(TextEditControls, FieldOpensOverTheLabelWithItsText) {
  trim_->setText((repeat("x", 28) + repeat(kE, 12)).c_str());
  trim_->setEditTextColor(CColor(1, 2, 3, 255));
  click(trim_);
  ASSERT_NE(platform_->field, nullptr);
  const PlatformTextEditDesc& desc = platform_->field->desc;
  // Frame coordinates: the strip sits at (10, 100).
  EXPECT_EQ(desc.rect, CRect(40, 105 + 7 - 9 + 4 - 1, 88, 105 + 7 + 4 + 2));
  EXPECT_EQ(desc.text, repeat("x", 28) + kE);
  EXPECT_EQ(desc.align, kRightText);
  EXPECT_EQ(desc.textColor, CColor(1, 2, 3, 255));
  EXPECT_EQ(desc.maxChars, 255u);
  EXPECT_EQ(desc.font, kNormalFontVerySmall);
  EXPECT_EQ(CZTKTextEditTM::openLabel(), trim_);
  // A second click on the open label opens nothing more.
  click(trim_);
  EXPECT_EQ(platform_->opened, 1);
}

TEST_F(TextEditControls, FieldRectFollowsTheFontSize) {
  struct Case {
    CRect label;
    CCoord size;
    CRect field;
  };
  const Case cases[] = {
      {CRect(530, 146, 578, 161), 9, CRect(530, 147, 578, 159)},
      {CRect(45, 0, 87, 15), 9, CRect(45, 1, 87, 13)},
      {CRect(100, 10, 400, 43), 38, CRect(100, 6, 400, 47)},
  };
  for (const Case& c : cases) EXPECT_EQ(CZTKTextEditTM::fieldRect(c.label, c.size), c.field);
}

TEST_F(TextEditControls, CommitReportsOnceWithTheFirst29Characters) {
  click(trim_);
  FakeField* field = platform_->field;
  ASSERT_NE(field, nullptr);
  const std::string typed = repeat(kEuro, 40);
  field->type(typed);
  EXPECT_EQ(trim_->getText(), repeat(kEuro, 29));  // every change reaches the label
  field->end(true);
  ASSERT_EQ(listener_.reports.size(), 1u);
  EXPECT_EQ(listener_.reports[0].tag, 68);
  EXPECT_EQ(listener_.reports[0].text, repeat(kEuro, 29));
  EXPECT_FALSE(listener_.reports[0].fieldOpen);
  EXPECT_EQ(platform_->closed, 1);
  EXPECT_EQ(CZTKTextEditTM::openLabel(), nullptr);
}

TEST_F(TextEditControls, EscapeRestoresTheWholeTextWithoutReport) {
  const std::string longText = repeat("y", 35);
  trim_->setText(longText.c_str());
  click(trim_);
  EXPECT_EQ(trim_->getText(), repeat("y", 29));
  platform_->field->type("zzz");
  platform_->field->end(false);
  EXPECT_TRUE(listener_.reports.empty());
  EXPECT_EQ(trim_->getText(), longText);
  EXPECT_FALSE(trim_->isFieldOpen());
}

TEST_F(TextEditControls, OneFieldPerProcessAClickElsewhereCommitsFirst) {
  click(trim_);
  platform_->field->type("-3");
  // A second frame with its own fake window: still one field in the process.
  auto* other = new CFrame(CRect(0, 0, 100, 40), nullptr);
  auto* otherPlatform = new FakePlatformFrame;
  ASSERT_TRUE(other->openOn(otherPlatform));
  auto* label = new CMyTextEdit(CRect(0, 0, 100, 20), &listener_, 69, "label", nullptr);
  other->addView(label);
  click(label);
  ASSERT_EQ(listener_.reports.size(), 1u);
  EXPECT_EQ(listener_.reports[0].tag, 68);
  EXPECT_EQ(listener_.reports[0].text, "-3");
  EXPECT_EQ(platform_->field, nullptr);
  ASSERT_NE(otherPlatform->field, nullptr);
  EXPECT_EQ(CZTKTextEditTM::openLabel(), label);
  // Closing that editor closes its field without a report.
  other->close();
  EXPECT_EQ(listener_.reports.size(), 1u);
  EXPECT_EQ(CZTKTextEditTM::openLabel(), nullptr);
}

TEST_F(TextEditControls, GatedEditIgnoresInputAndExplainsWhy) {
  gated_->setActive(0);
  CPoint p(gated_->getViewSize().getCenter());
  EXPECT_EQ(gated_->onMouseDown(p, CButtonState(kLButton)), kMouseEventHandled);
  EXPECT_EQ(platform_->field, nullptr);
  EXPECT_TRUE(gated_->onWheel(p, 1.0f, CButtonState(0)));
  gated_->onMouseEntered(p, CButtonState(0));
  EXPECT_STREQ(hint_->getText(), CHelpHintLabel::hintText(70, 0));
  EXPECT_STRNE(hint_->getText(), "");
  gated_->setActive(1);  // becoming active clears the hint
  EXPECT_STREQ(hint_->getText(), "");
  gated_->onMouseEntered(p, CButtonState(0));
  EXPECT_STREQ(hint_->getText(), "");

  // Switched off while its field is open: cancelled, nothing reported.
  click(gated_);
  ASSERT_NE(platform_->field, nullptr);
  platform_->field->type("20k");
  gated_->setActive(0);
  EXPECT_EQ(platform_->field, nullptr);
  EXPECT_EQ(gated_->getText(), std::string("1k5"));
  EXPECT_TRUE(listener_.reports.empty());
}

TEST_F(TextEditControls, LeavingTheFrameClosesTheFieldWithoutReport) {
  click(trim_);
  platform_->field->type("12");
  trim_->getParentView()->removeView(trim_, false);  // the reference is ours now
  EXPECT_EQ(platform_->field, nullptr);
  EXPECT_EQ(trim_->getText(), std::string("0.0 dB"));
  EXPECT_TRUE(listener_.reports.empty());
  trim_->forget();
}

TEST_F(TextEditControls, BackgroundOffsetFollowsTheEdit) {
  EXPECT_EQ(trim_->getBackOffset(), CPoint(30, 5));
  trim_->setViewSize(CRect(189, 0, 231, 15));
  EXPECT_EQ(trim_->getBackOffset(), CPoint(189, 0));
  CZTKTextEditTM plain(CRect(5, 6, 50, 20), nullptr, 1, "", nullptr);
  EXPECT_EQ(plain.getBackOffset(), CPoint(0, 0));
}

TEST_F(TextEditControls, ListenerThatClosesTheEditorFindsNoField) {
  // A listener may tear the whole editor down while it hears the commit.
  struct Closer : CControlListener {
    CFrame* frame = nullptr;
    int heard = 0;
    void valueChanged(CControl*) override {
      ++heard;
      frame->close();
    }
  } closer;
  closer.frame = frame_;
  trim_->setListener(&closer);
  click(trim_);
  platform_->field->end(true);
  EXPECT_EQ(closer.heard, 1);
  frame_ = nullptr;  // closed and gone
}

}  // namespace
