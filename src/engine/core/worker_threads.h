#pragma once
// Whether this build can start threads of its own. Always true on the desktop
// and on phones; in the browser only where the page is cross-origin isolated
// and the build has threads. Code that hands work to background threads asks
// first and, when it is false, does the work on the calling thread instead.
namespace engine {

bool WorkerThreadsAvailable();

}  // namespace engine
