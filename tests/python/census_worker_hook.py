# SPDX-License-Identifier: GPL-3.0-or-later
# Loaded into a Dask worker by the census tests (dask-worker --preload): what
# the worker does to each census unit, told by ZOLTEMIA_TEST_WORKER.
#   slow      each unit takes a tenth of a second more, so that a test can
#             act while the census runs
#   fault:N   units of rule N come back with the first soup's population one
#             too high, as a faulty machine would hand them back
#   die:N     the worker process dies on a unit of rule N, as on a machine
#             that crashes on it
import os
import time

import zoltemia

# The worker may import this file more than once: hook the module's own function only.
_run = getattr(zoltemia.run_census_unit, "unhooked", zoltemia.run_census_unit)
_mode = os.environ.get("ZOLTEMIA_TEST_WORKER", "")


def _hooked(rule, root, soups, max_gens, topology="wall"):
    if _mode == f"die:{rule}":
        os._exit(1)
    fates, thumbnail = _run(rule, root, soups, max_gens, topology)
    if _mode == "slow":
        time.sleep(0.1)
    elif _mode == f"fault:{rule}":
        fate = list(fates[0])
        fate[3] += 1
        fates[0] = tuple(fate)
    return fates, thumbnail


_hooked.unhooked = _run
zoltemia.run_census_unit = _hooked
