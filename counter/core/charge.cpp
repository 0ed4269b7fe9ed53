// implemented by the core
