// Oozes and the oozlings they split into.
#pragma once

struct GameObject;

void OozlingClick(GameObject* pOozling);
