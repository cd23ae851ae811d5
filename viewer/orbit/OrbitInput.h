#pragma once

namespace quorrix {
class JumpAnimation;
}

namespace quorrix::Quorrix {

// The rig's reading of this frame's pointer input, shared by its pivots.

// Either shift key, pressed this frame or held: a primary-button drag pans instead of orbiting.
bool HaveAlternativeModifierInput();
// Exactly two touches, the secondary button going down, or the primary one going down with the modifier.
bool HavePanningStartInput();
// Exactly two touches, the secondary button down, or the primary one down with the modifier.
bool HavePanningUpdateInput();
// The primary button held with fewer than two touches.
bool HaveOrbitInput();

// The current press began on the viewer's interface, or a tuning panel's control holds the pointer.
bool PointerOnInterface();

// An angle brought into -360..360 by one turn, then limited to min..max.
float ClampAngle(float angle, float min, float max);

// The transport's scrub is dragged or the camera tour runs: the rig stands still meanwhile. Never without a
// transport, as in the sphere-orbit scene.
bool TransportHoldsCamera(const JumpAnimation* transport);

}  // namespace quorrix::Quorrix
