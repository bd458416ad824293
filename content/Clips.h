// SPDX-License-Identifier: MIT
#pragma once
// The game screen's animation clips. Each is made once per run and shared by every animator
// that plays it (clips are never edited after they are made). Paths inside a clip name
// children of the animator's object, as the templates in content/ build them.
#include <memory>

#include "engine/anim/AnimationClip.h"

namespace content::clips {

using Clip = std::shared_ptr<const engine::AnimationClip>;

// ---- bubble parts (the animator sits on the part; "" is the part itself)
Clip PartIdle();          // the resting state a part's animator starts in
Clip BubbleTouched();     // squash-and-stretch wobble: "Touched-ID-<n>" and "Touched"
Clip BubbleBroken();      // quick swell and fade, with a burst of shards in the colour
Clip BubbleBombBroken();  // bigger flash and a blast
Clip FrostIdle();
Clip FrostDie();          // crack: a shiver, then the shell swells and fades into ice shards
Clip RingSquirrelIdle();  // the squirrel inside its ring breathes ("" is the squirrel)

// ---- one-shot effects (each destroys its object at the end)
Clip PopBurst();      // children "Ring", "Shard0".."Shard5"
Clip BombBlast();     // children "Ring", "Ring2", "Star0".."Star7", "Shard0".."Shard5"
Clip FrostShatter();  // children "Shard0".."Shard5"
Clip Firework();      // children "Flash", "Spark<k>", "Trail<k>", "Glint<k>"
Clip PenaltyShow();   // "" the red tag, "Label" the text

// ---- characters ("Body" and "Body/ArmPivot")
Clip CharacterIdle();
Clip CharacterThrow();    // "Player-Throw"
Clip CharacterVictory();  // "Victory"

// ---- squirrel effects
Clip LittleSquirrelDropping();  // "Figure" is the picture
Clip LittleSquirrelLanding();
Clip LittleSquirrelStand();
Clip LittleSquirrelFadeoutAndDie();
Clip FaceTokenFly();
Clip FaceTokenEnd();
Clip CounterIconPulse();

// ---- UI
Clip ReadyGoAppear();
Clip FadeIn();
Clip FadeOut();
Clip PanelShow();         // "Backdrop" fades in, "Window" pops
Clip StarPop(int index);  // the win panel's star `index` (0..2) pops in after the panel
Clip StarShine();
Clip SwapHintIdle();       // the swap badge turns slowly now and then
Clip DangerPulse();        // endless warning, a one-second loop: "Shown/Edges" glow, "Shown/Badge" beats
Clip DangerLineCalm();     // the danger line at rest
Clip DangerLineWarning();  // the danger line throbs, in step with the warning

// ---- sound
Clip MusicFade();  // the AudioSource's volume 0 -> 1 over 1.5 s

// ---- menus (ClipsMenus.cpp)
Clip LogoDrop();       // the logo drops in and settles, then "LogoIdle"
Clip LogoIdle();       // a slow sway
Clip MenuAppear();     // the home menu pops up; its end switches the animator off
Clip CaptionGlow();    // a loading caption's colour breathes (through MeshAnimationAdapter)
Clip CanvasScaleUp();  // the play dialog's panel pops in; its end switches the animator off
Clip LoadingSpin();    // the loading indicator's bubble turns
Clip IconBob();        // the map's squirrel icon bounces ("Pin" is the picture)
Clip MapFadeIn();      // the map's cover fades away; its end removes the cover
Clip GangIdle();
Clip LockShake();  // a locked level's padlocked stone shakes its head       // a character of the home screen breathes,
                   // and now and then waves and hops

}  // namespace content::clips
