/*
 * Builds one plug-in instance that declares its parameters and their editor controls together and
 * routes every host call to mChain. The editor's two VuControls hand their feeds to mChain, so
 * processing drives the meters. Parameter changes, resets and the processed-delay query take the
 * plug-in's lock before they touch mChain. HostRate turns the host's sample rate into an int, or 0
 * when there is no usable rate. mTimingMode keeps the last Mode from 1 to 4, so the reported delay
 * matches the timing the chain keeps when Mode is set to anything else.
 */
#include "engine/Brelvane.h"

#include <algorithm>

#include "BrelvaneRelease.h"
#include "EditorWindowHost.h"
#include "core/FourCC.h"
#include "editor/BrelvaneKnob.h"
#include "editor/IBitmapControl.h"
#include "editor/ModeSwitch.h"
#include "editor/VuControl.h"
#include "engine/BrelvaneLayout.h"
#include "engine/DeclareParam.h"
#include "resources/ImageResources.h"

namespace {

// Declares parameter i from the table.
void Declare(IPlugBase& plug, int i) { DeclareParam(*plug.GetParam(i), kBrelvaneParams[i]); }

// The chain keeps the timing it runs for any other "Mode" (a host may set 0).
bool SetsTiming(int mode) { return mode >= 1 && mode <= 4; }

}  // namespace

// Passes the parameter and preset counts, the release's names and version, and the plug-in and
// maker codes packed by FourCC (first character in the top byte) to the adapter.
Brelvane::Brelvane(const PluginInstanceInfo& instanceInfo)
    : PluginAdapter(instanceInfo, kNumParams, "1-1 2-2", kNumPresets, release::kProduct, "", release::kVendor,
                    release::kVersionWord, FourCC(release::kPluginCode), FourCC(release::kMakerCode)) {
  BuildPlugAndEditor();
  // Runs after BuildPlugAndEditor, so the parameters already exist when the empty preset slots are
  // filled.
  FillEmptyPresets("-", 1);
}

// Parameters and controls are declared in one interleaved order: it fixes both the parameter
// indices and the editor's drawing order.
void Brelvane::BuildPlugAndEditor() {
  auto* editor = new EditorWindowHost(this, layout::kEditorWidth, layout::kEditorHeight, layout::kFrameRate);
  mGraphics = editor;
  // Every image goes through the editor's loader, using the resource's id, file name and frame
  // count.
  const auto load = [editor](const ImageResource& image) {
    return editor->LoadBitmapStrip(image.id, image.fileName, image.frames);
  };

  // The background takes -1 as its parameter index, so it is bound to no parameter.
  editor->AddBackground(new IBitmapControl(this, 0, 0, -1, load(kBackgroundImage), BlendSpec{1, 1.0f}));

  // Relies on the knob parameters being the contiguous indices from kPresComp to kDbOutput. Each
  // one is declared just before its knob, and the kKnobIsLarge entry for that index picks the
  // large or small knob image.
  for (int i = kPresComp; i <= kDbOutput; ++i) {
    Declare(*this, i);
    const BitmapStrip strip = load(layout::kKnobIsLarge[i] ? kKnobImage : kKnobSmallImage);
    editor->AddControl(new BrelvaneKnob(this, layout::kKnobs[i].x, layout::kKnobs[i].y, i, strip));
  }

  Declare(*this, kPower);
  const BitmapStrip power = load(kPowerSwitchImage);
  editor->AddControl(new ISwitchControl(this, layout::kPowerSwitch.x, layout::kPowerSwitch.y, kPower, power));

  // Both limit switches draw from the same strip, so it is loaded once for the two of them.
  const BitmapStrip limit = load(kLimitSwitchImage);
  Declare(*this, kPLimit);
  Declare(*this, kFLimit);
  editor->AddControl(
      new ISwitchControl(this, layout::kPLimitSwitch.x, layout::kPLimitSwitch.y, kPLimit, limit));
  editor->AddControl(
      new ISwitchControl(this, layout::kFLimitSwitch.x, layout::kFLimitSwitch.y, kFLimit, limit));

  // The meters share every image but their faces; each image is decoded once.
  const BitmapStrip frame = load(kMeterFrameImage);
  const BitmapStrip cap = load(kMeterCapImage);
  const BitmapStrip needle = load(kMeterNeedleImage);
  const BitmapStrip lampOff = load(kLampOffImage);
  const BitmapStrip lampOn = load(kLampOnImage);
  const BitmapStrip green = load(kGreenLedImage);
  const BitmapStrip red = load(kRedLedImage);
  const BitmapStrip presFace = load(kPresCompFaceImage);
  // Kept as a member because PresMeter, GetMeter and the chain all reach this control's feed.
  mPresMeter =
      new VuControl(this, layout::kPresMeterX, presFace, needle, frame, cap, lampOff, lampOn, green, red);
  editor->AddControl(mPresMeter);
  const BitmapStrip finalFace = load(kFinalCompFaceImage);
  mFinalMeter =
      new VuControl(this, layout::kFinalMeterX, finalFace, needle, frame, cap, lampOff, lampOn, green, red);
  editor->AddControl(mFinalMeter);
  // The chain writes meter values straight into the feeds inside the two VuControls, so these
  // pointers are only valid while those controls exist.
  mChain.SetMeters(&mPresMeter->Feed(), &mFinalMeter->Feed());

  Declare(*this, kMode);
  // Button i sets Mode to i + 1, so the four buttons give exactly the values 1 to 4 that
  // SetsTiming accepts.
  const ImageResource* buttons[] = {&kModeAImage, &kModeBImage, &kModeCImage, &kModeDImage};
  BitmapStrip strips[4];
  for (int i = 0; i < 4; ++i) strips[i] = load(*buttons[i]);
  for (int i = 0; i < 4; ++i) {
    editor->AddControl(
        new ModeSwitch(this, layout::kModeButtons[i].x, layout::kModeButtons[i].y, i + 1, strips[i]));
  }

  // Attached only after every control has been added.
  AttachEditor(editor);
}

const MeterFeed& Brelvane::PresMeter() const { return mPresMeter->Feed(); }
const MeterFeed& Brelvane::FinalMeter() const { return mFinalMeter->Feed(); }

// Index 0 is the pres meter and 1 is the final meter. Any other index gives nullptr, just as
// GetMeterName gives "" for it.
MeterFeed* Brelvane::GetMeter(int index) {
  if (index == 0) return &mPresMeter->Feed();
  if (index == 1) return &mFinalMeter->Feed();
  return nullptr;
}

const char* Brelvane::GetMeterName(int index) const {
  if (index == 0) return "Pres Meter";
  if (index == 1) return "Final Meter";
  return "";
}

int Brelvane::HostRate() const {
  // 0 stands for "no usable rate" (the chain then keeps its own); anything beyond an int is
  // beyond every host.
  const double rate = GetSampleRate();
  // A NaN rate fails the comparison, so NaN, like 0.5, gives 0. A rate of 1e10 is clamped to
  // 2147483647.
  if (!(rate >= 1.0)) return 0;
  return static_cast<int>(std::min(rate, 2147483647.0));
}

void Brelvane::OnReset() {
  ScopedLock lock(*this);
  mChain.SetSampleRate(HostRate());
}

void Brelvane::OnParamChanged(int paramIndex) {
  ScopedLock lock(*this);
  if (const IParamDef* param = GetParam(paramIndex)) {
    mChain.OnParamChanged(paramIndex, param->GetValue());
    // A Mode outside 1 to 4 reaches the chain but leaves mTimingMode alone. For example, Mode 2
    // followed by Mode 0 keeps the timing of mode 2.
    if (paramIndex == kMode && SetsTiming(ModeValue())) mTimingMode = ModeValue();
  }
}

// Truncates the stored value, so 2.7 reads as mode 2.
int Brelvane::ModeValue() const { return static_cast<int>(GetParam(kMode)->GetValue()); }

int Brelvane::GetProcessedDelay() {
  ScopedLock lock(*this);
  // Switched off, the output is the input itself.
  if (GetParam(kPower)->GetValue() < 0.5) return 0;
  const int mode = ModeValue();
  // Any mode outside 1 to 4 falls back to mTimingMode, so the delay matches what the chain keeps
  // doing.
  return VocalChain::ProcessedDelay(SetsTiming(mode) ? mode : mTimingMode, HostRate());
}

void Brelvane::ProcessDouble(double** inputs, double** outputs, int nFrames) {
  // The raw Power value and the clamped rate go to the chain on every block.
  mChain.Process(inputs, outputs, nFrames, GetParam(kPower)->GetValue(), HostRate());
}

PluginAdapter* MakePlug(const PluginInstanceInfo& instanceInfo) { return new Brelvane(instanceInfo); }
