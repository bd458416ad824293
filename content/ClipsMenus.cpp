// SPDX-License-Identifier: MIT
// Clips of the home screen and the level map.
#include "content/Clips.h"
#include "content/Layout.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "menus/DisableAnimator.h"

namespace content::clips {

using engine::AnimationClip;
using engine::AnimationCurve;

Clip LogoDrop() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("LogoDrop");
    // The logo falls from 260, overshoots to -14, bounces to 6 and rests at 0. The scale below
    // uses the same four times, so size and bounce stay together.
    c->PositionY("", AnimationCurve({{0, 260}, {0.35f, -14}, {0.5f, 6}, {0.62f, 0}}));
    c->Scale("", AnimationCurve({{0, 0.8f}, {0.35f, 1.04f}, {0.5f, 0.98f}, {0.62f, 1}}));
    return c;
  }();
  return clip;
}

Clip LogoIdle() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("LogoIdle", 0, true);
    // One sway to each side takes 6.4 s, and the scale swells twice in that time, at 1.6 s and 4.8
    // s, when the tilt is greatest. Equal first and last keys keep the loop smooth.
    c->RotationZ("", AnimationCurve::Smooth({{0, 0}, {1.6f, 1.5f}, {3.2f, 0}, {4.8f, -1.5f}, {6.4f, 0}}));
    c->Scale("", AnimationCurve::Smooth({{0, 1}, {1.6f, 1.025f}, {3.2f, 1}, {4.8f, 1.025f}, {6.4f, 1}}));
    return c;
  }();
  return clip;
}

Clip MenuAppear() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("MenuAppear");
    c->Scale("", AnimationCurve({{0, 0.85f}, {0.18f, 1.03f}, {0.28f, 1}}));
    // The event sits at the clip's end so the last scale key, 1, is reached before the animator
    // goes off. A time before 0.28 s could leave the menu at the wrong size.
    c->Event(AnimationClip::kAtEnd, &DisableAnimator::DisableOn);
    return c;
  }();
  return clip;
}

Clip CaptionGlow() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("CaptionGlow", 0, true);
    // The first and last colours are the same, so the 1.4 s loop closes without a flash.
    c->Tint(
        "",
        {{0, engine::Color::Hex(0xfff4d6)}, {0.7f, engine::Color::Hex(0xffd54a)}, {1.4f, engine::Color::Hex(0xfff4d6)}},
        engine::Interpolation::Smooth);
    return c;
  }();
  return clip;
}

Clip CanvasScaleUp() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("CanvasScaleUp");
    // The panel starts at half size, overshoots to 1.07, dips to 0.97 and settles on 1 at 0.3 s, a
    // stronger pop than MenuAppear's.
    c->Scale("", AnimationCurve({{0, 0.5f}, {0.16f, 1.07f}, {0.25f, 0.97f}, {0.3f, 1}}));
    c->Event(AnimationClip::kAtEnd, &DisableAnimator::DisableOn);
    return c;
  }();
  return clip;
}

Clip LoadingSpin() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("LoadingSpin", 0, true);
    // A full turn of -360 looks the same as 0, so the restart does not show. The scale curve also
    // lasts 0.9 s; a different length would break the match between spin and swell.
    c->RotationZ("", AnimationCurve({{0, 0}, {0.9f, -360}}));
    c->Scale("", AnimationCurve::Smooth({{0, 1}, {0.45f, 1.12f}, {0.9f, 1}}));
    return c;
  }();
  return clip;
}

Clip IconBob() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("IconBob", 0, true);
    c->PositionY("Pin", AnimationCurve::Smooth({{0, 0}, {0.45f, 0.12f}, {0.9f, 0}}));
    // The pin is squashed to 0.96 at 0 s and 0.9 s, when PositionY has it at the bottom, and
    // stretched to 1.03 just after it leaves.
    c->ScaleY("Pin", AnimationCurve::Smooth({{0, 0.96f}, {0.12f, 1.03f}, {0.45f, 1}, {0.8f, 1.0f}, {0.9f, 0.96f}}));
    return c;
  }();
  return clip;
}

Clip GangIdle() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("GangIdle", 0, true);
    // The body's resting place under the character root (the root is at the feet).
    constexpr float kBodyY = layout::kCharacterBodySize.y / 2;
    // Two breaths, then a wave with a little hop, then rest.
    c->ScaleY("Body", AnimationCurve::Smooth({{0, 1},
                                              {1.2f, 1.018f},
                                              {2.4f, 1},
                                              {3.6f, 1.018f},
                                              {4.8f, 1},
                                              {5.0f, 0.94f},
                                              {5.2f, 1.05f},
                                              {5.45f, 1},
                                              {7.2f, 1}}));
    // The body scales about its centre, so its y follows the same factor to keep the feet on the
    // ground. With a half height of 1, scale 1.018 puts the bottom at 1.018 - 1.018 = 0. Only the
    // key at 5.2 s breaks this: the extra 0.25 at scale 1.05 lifts the feet by 0.2, which is the
    // hop.
    c->PositionY("Body", AnimationCurve::Smooth({{0, kBodyY},
                                                 {1.2f, kBodyY * 1.018f},
                                                 {2.4f, kBodyY},
                                                 {3.6f, kBodyY * 1.018f},
                                                 {4.8f, kBodyY},
                                                 {5.0f, kBodyY * 0.94f},
                                                 {5.2f, kBodyY + 0.25f},
                                                 {5.45f, kBodyY},
                                                 {7.2f, kBodyY}}));
    // The arm drifts by 4 degrees with each breath, then swings between -150 and -120 for the wave
    // from 5.1 s to 6.0 s. ArmPivot is a child of Body, so the hop carries the arm along without
    // keys for it here.
    c->RotationZ("Body/ArmPivot", AnimationCurve::Smooth({{0, 0},
                                                          {1.2f, 4},
                                                          {2.4f, 0},
                                                          {3.6f, 4},
                                                          {4.8f, 0},
                                                          {5.1f, -150},
                                                          {5.4f, -120},
                                                          {5.7f, -150},
                                                          {6.0f, -120},
                                                          {6.4f, 0},
                                                          {7.2f, 0}}));
    return c;
  }();
  return clip;
}

Clip LockShake() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("LockShake");
    // Each swing is smaller than the last, and the stone ends at 0, so playing the clip again
    // starts from rest.
    c->RotationZ("", AnimationCurve({{0, 0}, {0.05f, 12}, {0.12f, -10}, {0.19f, 7}, {0.26f, -4}, {0.32f, 0}}));
    return c;
  }();
  return clip;
}

Clip MapFadeIn() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("FadeIn");
    // The alpha runs from 1 to 0 because it belongs to the cover: the map appears as the cover
    // goes.
    c->Alpha("", AnimationCurve::Smooth({{0, 1}, {0.45f, 0}}));
    // Running at the end means the cover is already fully transparent when it is removed, so
    // nothing blinks.
    c->Event(AnimationClip::kAtEnd, &DisableAnimator::SuicideOf);
    return c;
  }();
  return clip;
}

}  // namespace content::clips
