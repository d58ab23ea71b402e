#include "GameObject.h"

// The monster types are not built yet: the instant kill does nothing.
void GameObject::Kill() {}
