#pragma once
// A dialog whose animations run on the dialog itself: the caller's sequence
// only starts them and waits, so they stop with the dialog's object whoever
// started the outer sequence.
#include "ui/general_dialog.h"

namespace template_ {

class CustomDialog : public GeneralDialog {
  public:
    engine::Sequence EnterAnimation() override;
    engine::Sequence ExitAnimation(std::function<void()> onCompleteListener) override;

  private:
    static engine::Sequence RunOnSelf(engine::Ref<CustomDialog> self, bool enter,
                                      std::function<void()> onCompleteListener);
};

}  // namespace template_
