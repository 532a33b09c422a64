// Placeholder until the wrapper lands: the module must link and export clap_entry.
extern "C" __attribute__ ((visibility ("default"))) const char clap_entry[64] = {};
