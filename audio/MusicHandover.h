// SPDX-License-Identifier: MIT
#pragma once
// The music handover between screens. Menu screens (the home screen once its menu is up, the
// level map as it is made) call ToMenuMusic; the game screen calls ToGameMusic as it starts.
// The other kind's music object fades out and is destroyed; this kind's object fades in unless
// it already plays, so each kind keeps playing across screens of its own kind.
//
// A screen left while a fade-out was still running leaves that object alive (the fade lived on
// the screen's controller, which is gone) and on its way to silence. Handing over to it again
// fades it back in from where it stands instead of taking it for playing music, and fading out
// an object already on its way down goes on from where it is. `host` runs the fades: they end
// with the screen that asked for them.
namespace engine {
class Component;
}

class MusicHandover {
 public:
  static void ToMenuMusic(engine::Component& host);
  static void ToGameMusic(engine::Component& host);
};
