#include "BoardCamera.h"

#include "Board.h"

// The camera and its shake are not built yet: the camera stays where it is.
void Board::UpdateCamera() {}
void Board::ShakeCamera(int, int, Vec2) {}
void Board::StartScreenShake(XAsset*) {}
Vec3 Board::GetRoomCamera(uint32_t) { return Vec3{}; }
BBox OrthogonalFrustumGet(uint32_t) { return BBox{}; }
