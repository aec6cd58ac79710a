#pragma once
// Bool shorthands.

class BoolExtention {
  public:
    BoolExtention() = delete;

    // Note the inversion: true gives 0 and false gives 1.
    static int ToInt(bool self);
    static bool IsTrue(bool self) { return self; }
    static bool IsFalse(bool self) { return !self; }
};
