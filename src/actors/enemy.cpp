#include "actors/enemy.h"

#include "actors/object.h"

void RenderEnemyRider(Obj&) {}
