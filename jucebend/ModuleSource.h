// Compiles the JUCE module source named by JUCEBEND_MODULE_SOURCE, in place of JUCE's own
// translation unit; nothing of JUCE may come before it. gcc 12 warns of JUCE's listener
// lists, system header or not, as soon as it inlines them into JUCE's code: an iterator on the
// stack is put into the list while it runs, and taken out again as it goes. The warning is
// left out for JUCE's source only. No include guard: one module source per file.
#if defined(__GNUC__) && ! defined(__clang__) && __GNUC__ >= 12
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wdangling-pointer"
 #include JUCEBEND_MODULE_SOURCE
 #pragma GCC diagnostic pop
#else
 #include JUCEBEND_MODULE_SOURCE
#endif
#undef JUCEBEND_MODULE_SOURCE
