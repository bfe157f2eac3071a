#pragma once
// A class-wide value that is not a reference (a counter, a flag). It knows its initial value so
// that a new runtime, one run, starts it afresh; the class's registry declaration names it.

namespace bv {

template <class V>
class ClassWide {
 public:
  constexpr explicit ClassWide(V initial) : m_value(initial), m_initial(initial) {}

  operator V() const { return m_value; }  // NOLINT: reads like the plain value
  ClassWide& operator=(V value) {
    m_value = value;
    return *this;
  }
  V get() const { return m_value; }
  void reset() { m_value = m_initial; }

 private:
  V m_value;
  V m_initial;
};

}  // namespace bv
