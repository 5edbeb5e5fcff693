import sys

# Counts how often a plugin's helper module runs.
sys.orvanth_helper_loads = getattr(sys, "orvanth_helper_loads", 0) + 1

VALUE = "helper of b"
