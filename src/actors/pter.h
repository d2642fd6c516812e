// The pterodactyl (one in ten is gold) that hunts the player it was sent
// after. It kills whoever it touches, except a player who meets it face to
// face at the height of its head.
#pragma once

struct Obj;

// Object pass 0.
void UpdatePter(Obj& o);
void DrawPter(const Obj& o);
