// The monster types: their set-up, the shared state update that ends every action, the shields
// and spears they lose, and the axe orc's and the wizard orc's two-turn actions.
#pragma once

struct GameObject;
struct XAsset;

constexpr int MONSTER_ATTACK_TIME_MIN = 700;
constexpr int MONSTER_ATTACK_TIME_MAX = 850;
constexpr int BUGBEAR_SWING_TIME = 20;

// Set-up shared by the monster families.
void MonsterDefaultAttackTime(GameObject* pMonster);
void MonsterInitHealth(GameObject* pMonster);             // full health of its type and variant
int MonsterRandomAttackTime(const GameObject* pMonster);
void MonsterInit(GameObject* pMonster);                   // the dispatch's init of the listed types
// The body flanim and its idle; without a body (no content, a full pool) the idle is still named,
// so the actions that end return to it.
void MonsterSetBody(GameObject* pMonster, XAsset* pFlanim, const char* idle);

// The shared state update (ready, attack, slides, sleep, summons, freeze and stun).
void MonsterDefaultUpdate(GameObject* pMonster);
void MonsterUpdate(GameObject* pMonster);                 // the default update, then the animation
void MonsterIdleOrReady(GameObject* pMonster);            // the end of every monster action
void ObjFlanimBasicAttackUpdate(GameObject* pMonster);    // its hit lands on "contact"
void GameObjectSetLayerImage(GameObject* pObject, const char* layer, XAsset* pTexture);

void ShieldSkeletonLoseShield(GameObject* pSkeleton, bool all);
void SpearOrcDropSpear(GameObject* pOrc);

bool AxeOrcActionStart(GameObject* pOrc);                 // false: it did nothing this turn
void AxeOrcUpdate(GameObject* pOrc);
bool WizardOrcActionStart(GameObject* pWizard);
void WizardOrcUpdate(GameObject* pWizard);
void WizardOrcEndChannelEffect(GameObject* pWizard);      // the glow of the channel goes
