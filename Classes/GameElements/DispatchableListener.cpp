// A destroyed listener unregisters itself so no dispatcher keeps a dangling pointer to it.
#include "GameElements/DispatchableListener.h"

#include "GameElements/ListenerDispatcher.h"

DispatchableListener::~DispatchableListener() {
    const std::vector<ListenerDispatcher*> registered = _dispatchers;
    for (ListenerDispatcher* dispatcher : registered)
        dispatcher->removeListener(this);
}
