#pragma once
// How many objects, factory references and locks of this library are alive:
// while any is, the library must stay loaded.

namespace WhirletLib::ServerLock {

void lock();
void unlock();
bool inUse();

} // namespace WhirletLib::ServerLock
