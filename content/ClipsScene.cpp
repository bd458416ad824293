// SPDX-License-Identifier: MIT
// Clips of the characters, the squirrel effects, the screen's UI and the music fade.
#include <string>

#include "content/Clips.h"
#include "content/Effects.h"
#include "content/Layout.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace content::clips {

using engine::AnimationClip;
using engine::AnimationCurve;

namespace {
// The body's resting place under the character root (the root is at the feet).
constexpr float kBodyY = layout::kCharacterBodySize.y / 2;

// Star i of the win panel waits for the panel's pop, then for the stars before it.
Clip MakeStarPop(int i) {
  auto c = std::make_shared<AnimationClip>("Pop" + std::to_string(i));
  // The delays come to 0.4, 0.72 and 1.04 s for stars 0 to 2. A pop lasts 0.36 s, so star 1 starts
  // at 0.72, just before star 0 settles at 0.76.
  const float d = 0.4f + 0.32f * static_cast<float>(i);
  // The second zero key, at d, keeps the star invisible through its wait; without it the star
  // would start growing at once.
  c->Scale("", AnimationCurve({{0, 0}, {d, 0}, {d + 0.15f, 1.35f}, {d + 0.27f, 0.92f}, {d + 0.36f, 1}}));
  c->RotationZ("", AnimationCurve({{0, -40}, {d, -40}, {d + 0.27f, 0}}));
  c->Event(d, [](engine::GameObject&) { effects::PlaySound("sfxStar", 0.9f, false); });
  return c;
}
}  // namespace

// ---------------------------------------------------------------- characters

Clip CharacterIdle() {
  // The clip is built on the first call and kept, so all callers share one object and must not
  // alter it for a single user. The other clips below work the same way.
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Idle", 0, true);
    // Breathing: the body stretches a touch, feet kept on the ground.
    c->ScaleY("Body", AnimationCurve::Smooth({{0, 1}, {1.2f, 1.018f}, {2.4f, 1}}));
    // The body scales about its middle, kBodyY above the feet, so the centre must rise by the same
    // factor as the stretch. For a body 2 high, the centre goes from 1 to 1.018 and the feet stay
    // at 0.
    c->PositionY("Body", AnimationCurve::Smooth({{0, kBodyY}, {1.2f, kBodyY * 1.018f}, {2.4f, kBodyY}}));
    c->RotationZ("Body/ArmPivot", AnimationCurve::Smooth({{0, 0}, {1.2f, 4}, {2.4f, 0}}));
    return c;
  }();
  return clip;
}

Clip CharacterThrow() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Player-Throw");
    // Wind up over the head, swing down towards the launcher, settle.
    c->RotationZ("Body/ArmPivot", AnimationCurve({{0, 0}, {0.1f, -165}, {0.2f, -70}, {0.28f, -25}, {0.36f, 0}}));
    c->RotationZ("Body", AnimationCurve::Smooth({{0, 0}, {0.1f, -4}, {0.2f, 5}, {0.36f, 0}}));
    c->ScaleY("Body", AnimationCurve::Smooth({{0, 1}, {0.1f, 1.04f}, {0.2f, 0.95f}, {0.36f, 1}}));
    // The factors and times repeat the ScaleY keys; change one curve alone and the feet leave the
    // ground line.
    c->PositionY(
        "Body", AnimationCurve::Smooth({{0, kBodyY}, {0.1f, kBodyY * 1.04f}, {0.2f, kBodyY * 0.95f}, {0.36f, kBodyY}}));
    return c;
  }();
  return clip;
}

Clip CharacterVictory() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Victory");
    constexpr int kHops = 4;
    constexpr float kHop = 0.6f;
    std::vector<engine::Keyframe> y, sy, sx, arm;
    // Each pass adds keys from t to t + 0.54. The return to rest is the next hop's first key, so
    // the times keep rising: hop 0 ends on 0.54 and hop 1 begins on 0.6.
    for (int i = 0; i < kHops; ++i) {
      const float t = kHop * static_cast<float>(i);
      // Crouch, leap, land with a squash.
      y.push_back({t, kBodyY});
      y.push_back({t + 0.08f, kBodyY * 0.95f});
      y.push_back({t + 0.28f, kBodyY + 0.42f, engine::Interpolation::Smooth});
      y.push_back({t + 0.48f, kBodyY});
      y.push_back({t + 0.54f, kBodyY * 0.95f, engine::Interpolation::Smooth});
      sy.push_back({t, 1});
      sy.push_back({t + 0.08f, 0.93f});
      sy.push_back({t + 0.2f, 1.06f, engine::Interpolation::Smooth});
      sy.push_back({t + 0.48f, 1});
      sy.push_back({t + 0.54f, 0.94f, engine::Interpolation::Smooth});
      sx.push_back({t, 1});
      sx.push_back({t + 0.08f, 1.05f});
      sx.push_back({t + 0.2f, 0.96f, engine::Interpolation::Smooth});
      sx.push_back({t + 0.48f, 1});
      sx.push_back({t + 0.54f, 1.05f, engine::Interpolation::Smooth});
    }
    // No further hop follows to bring the body back to rest, so closing keys at 2.4 s do it;
    // without them the clip would end squashed.
    const float end = kHop * kHops;
    y.push_back({end, kBodyY});
    sy.push_back({end, 1});
    sx.push_back({end, 1});
    // The arm goes up and waves for as long as the hopping lasts.
    arm.push_back({0, 0});
    arm.push_back({0.15f, -150, engine::Interpolation::Smooth});
    // The bound keeps these keys before the closing one at 2.3 s. Adding 0.5 before the cast
    // rounds to the nearest step, so float error in the summed t cannot upset the alternation: 0.6
    // s is step 2 and gives -165, 0.9 s is step 3 and gives -120.
    for (float t = 0.3f; t < end - 0.3f; t += 0.3f)
      arm.push_back({t, (static_cast<int>(t / 0.3f + 0.5f) % 2 == 0) ? -165.f : -120.f, engine::Interpolation::Smooth});
    arm.push_back({end - 0.1f, -140, engine::Interpolation::Smooth});
    arm.push_back({end + 0.2f, 0});
    c->PositionY("Body", AnimationCurve(y));
    c->ScaleY("Body", AnimationCurve(sy));
    c->ScaleX("Body", AnimationCurve(sx));
    c->RotationZ("Body/ArmPivot", AnimationCurve(arm));
    return c;
  }();
  return clip;
}

// ---------------------------------------------------------------- squirrel effects

Clip LittleSquirrelDropping() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Dropping");
    c->Sprites("Figure", {{0, engine::Sprite("little_squirrel_fall")}});
    // A lazy sway under the leaf for the whole 3 s drop.
    std::vector<engine::Keyframe> turn, sway;
    // Seven keys 0.55 s apart reach 3.3 s, so the sway does not run out before the drop does.
    for (int i = 0; i <= 6; ++i) {
      const float t = 0.55f * static_cast<float>(i);
      turn.push_back({t, i % 2 == 0 ? -8.f : 8.f, engine::Interpolation::Smooth});
      sway.push_back({t, i % 2 == 0 ? -0.05f : 0.05f, engine::Interpolation::Smooth});
    }
    c->RotationZ("Figure", AnimationCurve(turn));
    c->PositionX("Figure", AnimationCurve(sway));
    c->Scale("Figure", {{0, 0.3f}, {0.18f, 1.08f}, {0.28f, 1}});
    c->Alpha("Figure", {{0, 0}, {0.12f, 1}});
    // Figures that start dropping in the same frame share one sound.
    c->Event(0, [](engine::GameObject&) { effects::PlaySound("sfxSquirrel", 0.55f, true); });
    return c;
  }();
  return clip;
}

Clip LittleSquirrelLanding() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Landing");
    c->Sprites("Figure", {{0, engine::Sprite("little_squirrel_land")}});
    // The drop can be cut at any point of its sway, so single keys put angle, offset and opacity
    // back to rest from the first frame.
    c->RotationZ("Figure", {{0, 0}});
    c->PositionX("Figure", {{0, 0}});
    c->Alpha("Figure", {{0, 1}});
    // Squash on touchdown, feet kept on the ground line (0.37 below the figure's centre).
    c->ScaleY("Figure", AnimationCurve({{0, 0.8f}, {0.1f, 1.1f}, {0.22f, 0.96f}, {0.32f, 1}}));
    c->ScaleX("Figure", AnimationCurve({{0, 1.14f}, {0.1f, 0.94f}, {0.22f, 1.02f}, {0.32f, 1}}));
    // Each offset is 0.37 * (ScaleY - 1) at the same time: 0.8 gives -0.074 and 1.1 gives 0.037.
    // New ScaleY values need new offsets.
    c->PositionY("Figure", AnimationCurve({{0, -0.074f}, {0.1f, 0.037f}, {0.22f, -0.015f}, {0.32f, 0}}));
    return c;
  }();
  return clip;
}

Clip LittleSquirrelStand() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Stand", 0, true);
    // Starts at the upright angle Landing leaves, since BuildLittleSquirrel chains the two, and
    // returns to it so the loop closes.
    c->RotationZ("Figure", AnimationCurve::Smooth({{0, 0}, {0.8f, 4}, {1.6f, 0}, {2.4f, -4}, {3.2f, 0}}));
    return c;
  }();
  return clip;
}

Clip LittleSquirrelFadeoutAndDie() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("FadeoutAndDie");
    c->Alpha("Figure", AnimationCurve::Smooth({{0, 1}, {0.7f, 0}}));
    c->Scale("Figure", AnimationCurve::Smooth({{0, 1}, {0.7f, 0.75f}}));
    c->PositionY("Figure", AnimationCurve::Smooth({{0, 0}, {0.7f, 0.35f}}));
    // The curves end together at 0.7 s with the figure fully transparent, so its removal is not
    // seen.
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

Clip FaceTokenFly() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Fly", 0, true);
    c->RotationZ("", AnimationCurve::Smooth({{0, -12}, {0.25f, 12}, {0.5f, -12}}));
    c->Scale("", AnimationCurve::Smooth({{0, 1}, {0.25f, 1.1f}, {0.5f, 1}}));
    return c;
  }();
  return clip;
}

Clip FaceTokenEnd() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("End");
    // The flight can stop anywhere between -12 and 12 degrees, so the token is set upright before
    // it shrinks away.
    c->RotationZ("", {{0, 0}});
    c->Scale("", AnimationCurve({{0, 1}, {0.12f, 1.35f}, {0.4f, 0}}));
    c->Alpha("", {{0, 1}, {0.25f, 1}, {0.4f, 0}});
    // The counter answers the token's arrival.
    c->Event(0.1f, [](engine::GameObject&) {
      // The icon is looked up when the event fires because the clip is shared and tied to no
      // scene. If the icon or its animator is absent, nothing happens.
      if (engine::GameObject* icon = engine::FindObject("CounterIcon"))
        if (auto* anim = icon->GetComponent<engine::Animator>()) {
          // Enabled before Play, so that an animator left switched off still shows the pulse.
          anim->SetEnabled(true);
          anim->Play("Pulse");
        }
    });
    return c;
  }();
  return clip;
}

Clip CounterIconPulse() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Pulse");
    c->Scale("", AnimationCurve({{0, 1}, {0.1f, 1.4f}, {0.22f, 0.92f}, {0.34f, 1}}));
    return c;
  }();
  return clip;
}

// ---------------------------------------------------------------- UI

Clip ReadyGoAppear() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("ReadyGoAppear");
    c->Scale("",
             AnimationCurve({{0, 0.3f}, {0.16f, 1.14f}, {0.26f, 0.95f}, {0.34f, 1.f}, {1.05f, 1.f}, {1.45f, 1.22f}}));
    c->Alpha("", {{0, 0}, {0.1f, 1}, {1.05f, 1}, {1.45f, 0}});
    return c;
  }();
  return clip;
}

Clip FadeIn() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("FadeIn");
    // Alpha goes down although the name says in: the object with this clip turns clear and reveals
    // what is behind it.
    c->Alpha("", AnimationCurve::Smooth({{0, 1}, {0.5f, 0}}));
    return c;
  }();
  return clip;
}

Clip FadeOut() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("FadeOut");
    c->Alpha("", AnimationCurve::Smooth({{0, 0}, {0.35f, 1}}));
    return c;
  }();
  return clip;
}

Clip PanelShow() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Show");
    c->Alpha("Backdrop", AnimationCurve::Smooth({{0, 0}, {0.22f, layout::kBackdropAlpha}}));
    c->Scale("Window", AnimationCurve({{0, 0.6f}, {0.16f, 1.06f}, {0.24f, 0.98f}, {0.3f, 1}}));
    return c;
  }();
  return clip;
}

Clip StarPop(int index) {
  static const Clip clips[3] = {MakeStarPop(0), MakeStarPop(1), MakeStarPop(2)};
  // An index outside 0 to 2 is clamped to the nearest star: -1 gives star 0, 7 gives star 2.
  return clips[index < 0 ? 0 : index > 2 ? 2 : index];
}

Clip StarShine() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Shine", 0, true);
    c->Scale("", AnimationCurve::Smooth({{0, 1}, {0.8f, 1.06f}, {1.6f, 1}}));
    return c;
  }();
  return clip;
}

Clip SwapHintIdle() {
  static const Clip clip = [] {
    // The curve goes on to -360 instead of back to 0, so both half turns run the same way and the
    // repeat starts from the same picture.
    auto c = std::make_shared<AnimationClip>("Idle", 0, true);
    // A half turn every few seconds says "tap to swap" without nagging.
    c->RotationZ("", AnimationCurve::Smooth({{0, 0}, {2.6f, 0}, {3.2f, -180}, {5.8f, -180}, {6.4f, -360}}));
    return c;
  }();
  return clip;
}

Clip DangerPulse() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Pulse", 1.f, true);
    // Brightest on the tick, which sounds as each second begins.
    c->Alpha("Shown/Edges", AnimationCurve::Smooth({{0, 0.95f}, {0.5f, 0.3f}, {1.f, 0.95f}}));
    // The first and last values differ: the jump from 1 back to 1.18 at each repeat is what makes
    // the beat.
    c->Scale("Shown/Badge", AnimationCurve::Smooth({{0, 1.18f}, {0.18f, 1.f}, {1.f, 1.f}}));
    return c;
  }();
  return clip;
}

Clip DangerLineCalm() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Calm");
    // Single keys hold a constant, which takes the line back from whatever alpha and height
    // Warning had reached.
    c->Alpha("", AnimationCurve::Smooth({{0, 0.75f}}));
    c->ScaleY("", AnimationCurve::Smooth({{0, 1.f}}));
    return c;
  }();
  return clip;
}

Clip DangerLineWarning() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Warning", 1.f, true);
    c->Alpha("", AnimationCurve::Smooth({{0, 1.f}, {0.5f, 0.4f}, {1.f, 1.f}}));
    c->ScaleY("", AnimationCurve::Smooth({{0, 1.9f}, {0.5f, 1.2f}, {1.f, 1.9f}}));
    return c;
  }();
  return clip;
}

// ---------------------------------------------------------------- sound

Clip MusicFade() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("MusicFade");
    // Starting from 0 keeps the music from bursting in; it reaches the curve's full value after
    // 1.5 s.
    c->Volume("", AnimationCurve::Smooth({{0, 0}, {1.5f, 1}}));
    return c;
  }();
  return clip;
}

}  // namespace content::clips
