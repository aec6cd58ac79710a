#include "ui/custom_dialog.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace template_ {

engine::Sequence CustomDialog::EnterAnimation() {
    return RunOnSelf(engine::Ref<CustomDialog>(this), true, {});
}

engine::Sequence CustomDialog::ExitAnimation(std::function<void()> onCompleteListener) {
    return RunOnSelf(engine::Ref<CustomDialog>(this), false, std::move(onCompleteListener));
}

engine::Sequence CustomDialog::RunOnSelf(engine::Ref<CustomDialog> self, bool enter,
                                         std::function<void()> onCompleteListener) {
    CustomDialog* d = self.Get();
    if (!d || d->gameObject().IsDestroying()) co_return;
    const engine::SequenceHandle inner =
        d->StartSequence(enter ? d->GeneralDialog::EnterAnimation()
                               : d->GeneralDialog::ExitAnimation(std::move(onCompleteListener)));
    if (!inner) co_return;
    engine::World* world = &d->gameObject().GetWorld();
    co_await engine::WaitWhile([world, inner] { return world->IsRunning(inner); });
}

}  // namespace template_
