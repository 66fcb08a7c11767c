"""Builds the compiled module of the Python package with the project's own
CMake build (the options in pyproject.toml), for the interpreter running
this, and puts it beside the package's Python files."""

import glob
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = os.path.dirname(os.path.abspath(__file__))


def project_version():
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as cmake_lists:
        return re.search(r"project\(twobody VERSION ([0-9.]+)", cmake_lists.read()).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        subprocess.run(["cmake", "-S", SOURCE, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DTWOBODY_TESTS=OFF", "-DTWOBODY_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}"],
                       check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", build, "--target", "_twobody", "--parallel", jobs], check=True)
        built = glob.glob(os.path.join(build, "python", "twobody", "_twobody*.so"))
        if len(built) != 1:
            raise RuntimeError(f"the CMake build gave {built}, not one module _twobody")
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


setup(version=project_version(), ext_modules=[Extension("twobody._twobody", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
