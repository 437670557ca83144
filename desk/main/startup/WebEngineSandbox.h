#pragma once
// The web engine of the web-site windows runs its pages in a sandbox that
// cannot be set up for the root account: started as root, the first web
// window would end the whole program. Told before the application exists.
namespace desk {

// Under the root account (and unless the environment already says), the
// web engine is started without its sandbox.
void AllowWebEngineForTheAccount();

} // namespace desk
