/*
 * Works out where the Board's camera stands each step and how far it shakes. UpdateCamera first
 * advances the shake, then picks by state: fixed at zero in the town, taken from the room while
 * the party enters, and eased after the knights otherwise. mCamera is the negated view position,
 * while mCameraSmooth holds the view position itself, so the sign flips where one feeds the other.
 */
#include "BoardCamera.h"

#include "Board.h"
#include "BoardGrid.h"
#include "Parallax.h"
#include "app/AppInterface.h"
#include "math/XCurve.h"
#include "render/Particle.h"

#include <cmath>

void Board::ShakeCamera(int duration, int period, Vec2 amplitude)
{
    // sShakeOffset divides by the period, so it must be positive before it is stored.
    XASSERT(period > 0);
    mShakeDuration = duration;
    mShakeRemaining = duration;
    mShakePeriod = period;
    mShakeAmplitude = Vec2{-amplitude.x, -amplitude.y};
}

void Board::StartScreenShake(XAsset* pParticle)
{
    ParticleSystem* pSystem = ParticleCreateAtVec2(pParticle, Vec2{0.0f, 0.0f});
    if (pSystem == nullptr)
        return;
    pSystem->mOwnerMode = PARTICLE_OWNER_BOARD;
    // The id is kept instead of the pointer: sShakeOffset looks the system up each step and adds
    // nothing once it is gone.
    mShakeParticleId = ParticleGetId(pSystem);
}

Vec3 Board::GetRoomCamera(uint32_t roomId)
{
    Vec3 origin = GetRoomWorldOrigin(roomId);
    return -origin;
}

bool GetPartyCameraX(Vec3* pOut)
{
    if (gBoard->mState == BOARD_STATE_TOWN)
    {
        *pOut = Vec3{0.0f, 0.0f, 0.0f};
        return true;
    }
    float sum = 0.0f;
    int count = 0;
    GameObject* pKnight = nullptr;
    while (IterateNextKnight(&pKnight))
    {
        if (pKnight->mHealth <= 0)
            continue;
        sum += pKnight->mPosition.x + 0.5f * (pKnight->mOffsetAnim.x + pKnight->mBumpOffset.x);
        count++;
    }
    // With no live knight pOut stays unwritten and sFollowParty keeps easing to its old target.
    if (count == 0)
        return false;
    *pOut = Vec3{sum / (float)count, 0.0f, 0.0f};
    return true;
}

BBox OrthogonalFrustumGet(uint32_t)
{
    Vec3 camera = gBoard->mCamera;
    Vec3 size = RoomGetWorldSize();
    return BBox{-camera, size - camera};
}

static Vec2 sShakeOffset(Board* pBoard)
{
    Vec2 offset = {0.0f, 0.0f};
    if (pBoard->mShakeDuration > 0)
    {
        int period = pBoard->mShakePeriod;
        // The remainder repeats the pulse every period: with period 10 and 25 steps left, time
        // runs 5, 4, down to 0, then 9.
        int time = pBoard->mShakeRemaining % period;
        offset.x += XCurveEvalFloat(period, 0, time, 0.0f, pBoard->mShakeAmplitude.x, XCURVE_PULSE);
        offset.y += XCurveEvalFloat(period, 0, time, 0.0f, pBoard->mShakeAmplitude.y, XCURVE_PULSE);
    }
    // A screen-shake effect that ended is simply no longer there.
    ParticleSystem* pSystem = ParticleTryToGet(pBoard->mShakeParticleId);
    if (pSystem != nullptr && !pSystem->mEmitterList.IsEmpty())
    {
        const Mat4& m = pSystem->mEmitterList.GetHead().mMatrix;
        offset.x += m.m14;
        offset.y += m.m24;
    }
    return offset;
}

static Vec3 sScriptedCamera(Board* pBoard)
{
    Vec3 room = pBoard->GetRoomCamera(pBoard->mCurrentRoomID);
    if (pBoard->mState != BOARD_STATE_WALK_ON_TO_BOSS)
        return room;
    // The square root runs ahead of the eased curve: a value of 0.25 already puts the camera
    // halfway.
    float t = sqrtf(XCurveEvalFloat(CAMERA_BOSS_APPROACH_STEPS, 0, pBoard->mStateTimer, 0.0f, 1.0f,
                                    XCURVE_EASE_IN_OUT));
    return Lerp(pBoard->mRoomStartCamera, room, t);
}

static void sFollowParty(Board* pBoard)
{
    BoardCameraSmooth* pSmooth = &pBoard->mCameraSmooth;
    Vec3 party;
    if (GetPartyCameraX(&party))
    {
        // At width 1024 the lead is 432, so a party at x 1000 gives a target of 568.
        float lead = (float)gAppInterface->mWidth / 2.0f - CAMERA_PARTY_LEFT_OF_CENTRE;
        pSmooth->target = party - Vec3{lead, 0.0f, 0.0f};
    }
    float k = pBoard->mState == BOARD_STATE_COMBAT ? CAMERA_FOLLOW_RATE_COMBAT : CAMERA_FOLLOW_RATE;
    pSmooth->current = pSmooth->current + (pSmooth->target - pSmooth->current) * k;
    Vec2 shake = pBoard->mShakeOffset;
    // Shake goes into mCamera alone; adding it to the smoothed position would carry it into later
    // steps.
    pBoard->mCamera = -pSmooth->current + 2.0f * Vec3{shake.x, shake.y, 0.0f};
    if (pBoard->UsesParallaxBackground() && pBoard->mCamera.x > ParallaxGetCameraLimit())
        pBoard->mCamera.x = ParallaxGetCameraLimit();
}

void Board::UpdateCamera()
{
    if (mShakeRemaining > 0)
        mShakeRemaining--;
    mShakeOffset = sShakeOffset(this);
    switch (mState)
    {
    case BOARD_STATE_TOWN:
        mCamera = Vec3{0.0f, 0.0f, 0.0f};
        mCameraSmooth.current = mCamera;
        mCameraSmooth.target = mCamera;
        break;
    case BOARD_STATE_COUNTDOWN:
    case BOARD_STATE_WALK_IN:
    case BOARD_STATE_WALK_ON_TO_BOSS:
        mCamera = sScriptedCamera(this);
        // Storing the scripted position here lets the follow camera take over without a jump.
        mCameraSmooth.current = -mCamera;
        mCameraSmooth.target = mCameraSmooth.current;
        break;
    default:
        sFollowParty(this);
        break;
    }
}
