#pragma once
// The launcher's three hidden buttons, as the step screens laid over it call them.
namespace kt {

class StepHost {
 public:
  virtual ~StepHost() = default;
  virtual void NextBtnClick() = 0;
  virtual void BackBtnClick() = 0;
  virtual void StartBtnClick() = 0;
};

}  // namespace kt
