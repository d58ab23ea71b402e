#include "Knights.h"

#include "GameObject.h"

#include "core/XAssert.h"
#include "math/XCurve.h"

#include <cmath>

// The knights are not built yet: none is spawned, walks or acts.
GameObject* SpawnKnightSword() { return nullptr; }
GameObject* SpawnKnightDagger() { return nullptr; }
GameObject* SpawnKnightShield() { return nullptr; }
GameObject* SpawnKnightHammer() { return nullptr; }
GameObject* SpawnKnightHeal() { return nullptr; }
void DefaultKnightWalkParams(GameObject*, CombatPlace, float, const char*) {}
void DefaultKnightWalk(GameObject*, CombatPlace) {}
void DefaultKnightRunAway(GameObject*) {}
void DefaultKnightWaitStart(GameObject*, int) {}
void DefaultKnightPushBack(GameObject*) {}
bool KnightCanAct(const GameObject*) { return false; }
bool KnightCanSwing(const GameObject*) { return false; }
bool KnightCanCharge(const GameObject*) { return false; }
bool KnightCanUseSpecial(const GameObject*) { return false; }
GameObject* KnightSwingStart(GameObject*) { return nullptr; }
void KnightChargeStart(GameObject*) {}
void GameObject::RestoreArmor() {}
void KnightDefeated(GameObject*) {}
void KnightIdleOrReady(GameObject*) {}

// The arcs move across at an even pace while the height follows u² or √u.
bool MoveTo(Vec3* pPosition, Vec3 start, Vec3 end, int time, int kind, int t)
{
    XASSERT_CHECK(t >= 0, "t >= 0", "");
    XASSERT_CHECK(t <= time, "t <= time", "");
    float u = time > 0 ? (float)t / (float)time : 1.0f;
    switch (kind)
    {
    case MOVE_LINEAR:
        XCurveEvalVec3(pPosition, 0, time, t, start, end, XCURVE_LINEAR);
        break;
    case MOVE_EASE_OUT:
        XCurveEvalVec3(pPosition, 0, time, t, start, end, XCURVE_EASE_OUT);
        break;
    case MOVE_SWOOP:
    case MOVE_RISE:
    {
        float v = kind == MOVE_SWOOP ? u * u : std::sqrt(u);
        *pPosition = Vec3{start.x + (end.x - start.x) * u, start.y + (end.y - start.y) * v,
                          start.z + (end.z - start.z) * u};
        break;
    }
    default:
        XASSERTFAIL("");
        break;
    }
    return t == time;
}
