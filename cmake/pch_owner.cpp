// The unit that owns a shared precompiled header; it holds no code.
