// The other monsters and hazards: turtle, swalligator, leaf monster and the rest.
#pragma once

struct GameObject;

void TurtleClick(GameObject* pTurtle);
void SwalligatorDie(GameObject* pSwalligator);      // its part of the death: the knight it holds goes free
