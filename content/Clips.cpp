// SPDX-License-Identifier: MIT
// Bubble and effect clips. Times are seconds; a bubble part is drawn 0.44 across at scale 1.
#include "content/Clips.h"

#include <cmath>
#include <string>

#include "board/Bubble.h"
#include "content/Effects.h"
#include "content/FireworkSound.h"
#include "content/Layout.h"
#include "engine/core/GameObject.h"

namespace content::clips {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Interpolation;

namespace {

constexpr float kPi = 3.14159265f;

// The bubble a part belongs to (parts are children of their bubble).
const Bubble* OwnerBubble(const engine::GameObject& part) {
  // Looks at the direct parent only, so a part nested deeper finds no bubble. The result can be
  // null and callers must check it.
  const engine::GameObject* parent = part.parent();
  return parent ? parent->GetComponent<Bubble>() : nullptr;
}

// An eased-out move from 0 to `to`: most of the way in the first third.
AnimationCurve EaseOut(float duration, float to) {
  // EaseOut(0.55, 0.95) passes 0.589 at 0.165 s and 0.874 at about 0.36 s, then ends on 0.95. A
  // negative target works the same way, mirrored.
  return AnimationCurve({{0, 0}, {duration * 0.3f, to * 0.62f}, {duration * 0.65f, to * 0.92f}, {duration, to}});
}

}  // namespace

Clip PartIdle() {
  // The static is built on the first call and every later call returns the same clip. It has no
  // curves, so it leaves the part as it is.
  static const Clip clip = std::make_shared<AnimationClip>("Idle", 0.1f);
  return clip;
}

Clip BubbleTouched() {
  // The clip can be edited only inside this lambda; callers get a pointer to const, which is what
  // makes sharing one clip between many bubbles workable.
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Touched");
    // X and Y move against each other so the area stays about the same: 1.14 x 0.87 is 0.99 at
    // 0.06 s. Both end on 1, so the part is left at its normal size.
    c->ScaleX("", AnimationCurve::Smooth(
                      {{0, 1}, {0.06f, 1.14f}, {0.14f, 0.93f}, {0.22f, 1.04f}, {0.3f, 0.99f}, {0.36f, 1}}));
    c->ScaleY("", AnimationCurve::Smooth(
                      {{0, 1}, {0.06f, 0.87f}, {0.14f, 1.07f}, {0.22f, 0.97f}, {0.3f, 1.01f}, {0.36f, 1}}));
    return c;
  }();
  return clip;
}

Clip BubbleBroken() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Broken");
    c->Scale("", {{0, 1}, {0.1f, 1.28f}, {0.2f, 1.36f}});
    // The part is invisible from 0.17 s, just before the swelling stops at 0.2 s. The clip only
    // hides the part; it does not destroy it.
    c->Alpha("", {{0, 1}, {0.05f, 1}, {0.17f, 0}, {0.2f, 0}});
    c->Event(0, [](engine::GameObject& part) {
      const Bubble* bubble = OwnerBubble(part);
      // The bubble's ID is read when the event fires, not when the clip is built, because one clip
      // serves every colour. A part without a bubble uses ID 0.
      effects::SpawnPop(part.position(), effects::BubbleTint(bubble ? bubble->ID : 0));
      effects::PlaySound("sfxPop", 0.55f, true);
    });
    return c;
  }();
  return clip;
}

Clip BubbleBombBroken() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("BombBroken");
    c->Scale("", {{0, 1}, {0.08f, 1.7f}, {0.32f, 2.2f}});
    // The fade is in the tint's alpha, which reaches 0 at 0.3 s, so there is no separate alpha
    // curve to keep in step.
    c->Tint("", {{0, engine::Color::White()},
                 {0.08f, engine::Color{1, 0.92f, 0.62f, 1}},
                 {0.3f, engine::Color{1, 0.62f, 0.25f, 0}},
                 {0.34f, engine::Color{1, 0.62f, 0.25f, 0}}});
    c->Event(0, [](engine::GameObject& part) {
      effects::SpawnBombBlast(part.position());
      effects::PlaySound("sfxBomb", 0.75f, true);
    });
    return c;
  }();
  return clip;
}

Clip FrostIdle() {
  static const Clip clip = std::make_shared<AnimationClip>("Idle", 0.1f);
  return clip;
}

Clip FrostDie() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Die");
    // The swings shrink from 7 to -6, 4 and -2 degrees and are back at 0 by 0.2 s, before most of
    // the fade.
    c->RotationZ("", {{0, 0}, {0.04f, 7}, {0.08f, -6}, {0.12f, 4}, {0.16f, -2}, {0.2f, 0}});
    c->Scale("", {{0, 1}, {0.16f, 1.04f}, {0.45f, 1.3f}});
    c->Alpha("", {{0, 1}, {0.18f, 0.95f}, {0.45f, 0}});
    // The shards start as the shell begins its larger swell, while it is still nearly opaque, so
    // they seem to come out of it.
    c->Event(0.16f, [](engine::GameObject& frost) { effects::SpawnFrostShatter(frost.position()); });
    return c;
  }();
  return clip;
}

Clip RingSquirrelIdle() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Idle", 0, true);
    // Both curves end on the value they start with, at the same 1.8 s, so the loop has no jump.
    c->ScaleY("", AnimationCurve::Smooth({{0, 1}, {0.9f, 1.045f}, {1.8f, 1}}));
    c->RotationZ("", AnimationCurve::Smooth({{0, -3}, {0.9f, 3}, {1.8f, -3}}));
    return c;
  }();
  return clip;
}

Clip PopBurst() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Pop");
    c->Scale("Ring", {{0, 0.9f}, {0.24f, 2.1f}});
    c->Alpha("Ring", {{0, 0.85f}, {0.24f, 0}});
    for (int k = 0; k < 6; ++k) {
      const std::string path = "Shard" + std::to_string(k);
      // Shards leave at 30, 90, 150, 210, 270 and 330 degrees. The name Shard<k> must match a
      // child of the effect's object.
      const float a = (30.f + 60.f * static_cast<float>(k)) * kPi / 180.f;
      const float reach = 0.36f;
      c->PositionX(path, EaseOut(0.32f, reach * std::cos(a)));
      // The last key drops 0.08 below the straight path: shard 1, at 90 degrees, ends at 0.36 -
      // 0.08 = 0.28.
      c->PositionY(path,
                   AnimationCurve({{0, 0}, {0.1f, reach * 0.62f * std::sin(a)}, {0.32f, reach * std::sin(a) - 0.08f}}));
      c->Alpha(path, {{0, 1}, {0.16f, 1}, {0.32f, 0}});
      c->Scale(path, {{0, 1.1f}, {0.32f, 0.5f}});
    }
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

Clip BombBlast() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Blast");
    c->Scale("Ring", {{0, 1}, {0.32f, 4.4f}});
    c->Alpha("Ring", {{0, 1}, {0.34f, 0}});
    // The second ring keeps its small size for 0.08 s while its alpha comes up, so it follows the
    // first ring instead of covering it.
    c->Scale("Ring2", {{0, 0.4f}, {0.08f, 0.4f}, {0.5f, 3.2f}});
    c->Alpha("Ring2", {{0, 0}, {0.08f, 0.8f}, {0.5f, 0}});
    for (int k = 0; k < 8; ++k) {
      const std::string path = "Star" + std::to_string(k);
      // The half step of 22.5 degrees puts the stars at 22.5, 67.5 and so on up to 337.5.
      const float a = (22.5f + 45.f * static_cast<float>(k)) * kPi / 180.f;
      const float reach = 0.95f;
      c->PositionX(path, EaseOut(0.55f, reach * std::cos(a)));
      c->PositionY(path, EaseOut(0.55f, reach * std::sin(a)));
      c->RotationZ(path, {{0, 0}, {0.55f, 160}});
      c->Scale(path, {{0, 0.4f}, {0.1f, 1.2f}, {0.55f, 0.3f}});
      c->Alpha(path, {{0, 1}, {0.35f, 1}, {0.58f, 0}});
    }
    for (int k = 0; k < 6; ++k) {
      const std::string path = "Shard" + std::to_string(k);
      const float a = (60.f * static_cast<float>(k)) * kPi / 180.f;
      // The shards fly less far than the stars (0.6 against 0.95) and are gone by 0.45 s, while
      // the stars last until 0.58 s.
      const float reach = 0.6f;
      c->PositionX(path, EaseOut(0.45f, reach * std::cos(a)));
      c->PositionY(path, EaseOut(0.45f, reach * std::sin(a)));
      c->Alpha(path, {{0, 1}, {0.25f, 1}, {0.45f, 0}});
      c->RotationZ(path, {{0, 0}, {0.45f, -240}});
    }
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

Clip FrostShatter() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Shatter");
    for (int k = 0; k < 6; ++k) {
      const std::string path = "Shard" + std::to_string(k);
      // Shard 0 leaves at 15 degrees: its y rises to about 0.047 at 0.12 s, then falls to 0.078 -
      // 0.22, about -0.14.
      const float a = (15.f + 60.f * static_cast<float>(k)) * kPi / 180.f;
      const float reach = 0.3f;
      c->PositionX(path, EaseOut(0.42f, reach * std::cos(a)));
      // Ice is heavy: the shards fall away as they scatter.
      c->PositionY(path,
                   AnimationCurve({{0, 0}, {0.12f, reach * 0.6f * std::sin(a)}, {0.42f, reach * std::sin(a) - 0.22f}}));
      c->RotationZ(path, {{0, 0}, {0.42f, k % 2 == 0 ? 150.f : -150.f}});
      c->Alpha(path, {{0, 1}, {0.22f, 1}, {0.42f, 0}});
    }
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

Clip Firework() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Firework");
    c->Scale("Flash", {{0, 0.4f}, {0.3f, 3.4f}});
    c->Alpha("Flash", {{0, 1}, {0.34f, 0}});
    // The effect's object needs as many Spark and Trail children as this count, numbered from 0,
    // and likewise kFireworkGlints Glint children.
    const int n = layout::kFireworkSparks;
    const float r = layout::kFireworkRadius;
    for (int k = 0; k < n; ++k) {
      const std::string path = "Spark" + std::to_string(k);
      // The sparks share the full circle evenly. Long and short ones alternate all the way round
      // only if n is even; an odd n would put two long ones side by side, the last and the first.
      const float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(n);
      // Every other spark flies a little shorter, so the burst has depth.
      const float reach = k % 2 == 0 ? r : r * 0.74f;
      const float cx = std::cos(a), sy = std::sin(a);
      c->PositionX(path,
                   AnimationCurve({{0, 0}, {0.2f, reach * 0.7f * cx}, {0.7f, reach * cx}, {1.3f, reach * 1.05f * cx}}));
      // The height follows the same spread as x but sags by 0.1 at 0.7 s and 0.45 at 1.3 s, so the
      // burst droops as it fades.
      c->PositionY(
          path,
          AnimationCurve({{0, 0}, {0.2f, reach * 0.7f * sy}, {0.7f, reach * sy - 0.1f}, {1.3f, reach * sy - 0.45f}}));
      c->Scale(path, {{0, 0.4f}, {0.12f, 1.3f}, {0.7f, 1}, {1.3f, 0.35f}});
      c->Alpha(path, {{0, 1}, {0.75f, 1}, {1.3f, 0}});
      // A fainter ember trails each spark.
      const std::string trail = "Trail" + std::to_string(k);
      // The trail lags its spark: it is at 0.6 of the reach after 0.28 s, where the spark had 0.7
      // after 0.2 s. It is also gone by 1.1 s, before the spark.
      c->PositionX(
          trail,
          AnimationCurve({{0, 0}, {0.28f, reach * 0.6f * cx}, {0.85f, reach * 0.9f * cx}, {1.3f, reach * 0.95f * cx}}));
      c->PositionY(trail, AnimationCurve({{0, 0},
                                          {0.28f, reach * 0.6f * sy},
                                          {0.85f, reach * 0.9f * sy - 0.16f},
                                          {1.3f, reach * 0.95f * sy - 0.5f}}));
      c->Scale(trail, {{0, 0.3f}, {0.2f, 0.8f}, {1.3f, 0.2f}});
      c->Alpha(trail, {{0, 0}, {0.1f, 0.7f}, {0.6f, 0.5f}, {1.1f, 0}});
    }
    // Golden glints twinkle in the middle of the burst.
    for (int k = 0; k < layout::kFireworkGlints; ++k) {
      const std::string path = "Glint" + std::to_string(k);
      // The added 0.5 turns the glints by half a step, so the first does not lie at angle 0 like
      // spark 0.
      const float a = 2.f * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(layout::kFireworkGlints);
      const float reach = r * 0.45f;
      c->PositionX(path, EaseOut(0.8f, reach * std::cos(a)));
      c->PositionY(path, EaseOut(0.8f, reach * std::sin(a)));
      c->RotationZ(path, {{0, 0}, {1.2f, k % 2 == 0 ? 180.f : -180.f}});
      // Two peaks, at 0.25 s and 0.75 s, make the twinkle. Size 0 at both ends hides the glint, so
      // it needs no alpha curve.
      c->Scale(path, {{0, 0}, {0.25f, 1.2f}, {0.5f, 0.7f}, {0.75f, 1.1f}, {1.2f, 0}});
    }
    c->Event(0, [](engine::GameObject&) { effects::PlayFireworkSound(); });
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

Clip PenaltyShow() {
  static const Clip clip = [] {
    auto c = std::make_shared<AnimationClip>("Show");
    c->Scale("", AnimationCurve({{0, 0.2f}, {0.14f, 1.28f}, {0.24f, 0.95f}, {0.3f, 1}}));
    c->PositionY("", AnimationCurve::Smooth({{0, 0}, {1.3f, 0.6f}}));
    c->Alpha("", {{0, 1}, {0.85f, 1}, {1.3f, 0}});
    // The label has its own alpha curve with the same keys as the tag's. Change both together, or
    // the text and the tag fade apart.
    c->Alpha("Label", {{0, 1}, {0.85f, 1}, {1.3f, 0}});
    c->DestroyAtEnd();
    return c;
  }();
  return clip;
}

}  // namespace content::clips
